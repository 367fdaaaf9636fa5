#include "UIView.h"

#include <algorithm>

#include "UIWindow.h"

using objc::ObjectRef;

Class UIView::cls() {
    static Class c = objc::requireClass("UIView");
    return c;
}

objc::Ref<UIView> UIView::make(CGRect frame) {
    auto view = objc::make<UIView>(cls());
    view->frame = frame;
    return view;
}

void UIView::addSubview(UIView* view) {
    if (!view || view == this) return;
    objc::Ref<UIView> keep(view);
    view->removeFromSuperview();
    subviews.push_back(keep);
    view->superview = this;
    auto* ownWindow = dynamic_cast<UIWindow*>(this);
    view->moveToWindow(ownWindow ? ownWindow : window.lock().get());
}

void UIView::removeFromSuperview() {
    objc::Ref<UIView> keep(this);  // the superview may hold the last reference
    if (auto parent = superview.lock()) {
        std::erase_if(parent->subviews, [&](auto& v) { return v.get() == this; });
    }
    superview = objc::WeakRef<UIView>();
    moveToWindow(nullptr);
}

void UIView::moveToWindow(UIWindow* newWindow) {
    if (window.lock().get() == newWindow) return;
    window = newWindow;
    objc::send(this, SEL_("didMoveToWindow"));
    auto children = subviews;  // a callback may change the list
    for (auto& child : children) child->moveToWindow(newWindow);
}

namespace {

UIView& self(id obj) { return *static_cast<UIView*>(obj); }

ObjectRef initWithFrame(id obj, SEL, CGRect frame) {
    self(obj).frame = frame;
    return obj;
}
CGRect frame(id obj, SEL) { return self(obj).frame; }
void setFrame(id obj, SEL, CGRect f) { self(obj).frame = f; }
CGRect bounds(id obj, SEL) { return self(obj).bounds(); }
bool isHidden(id obj, SEL) { return self(obj).hidden; }
void setHidden(id obj, SEL, bool h) { self(obj).hidden = h; }
void addSubview(id obj, SEL, id view) {
    if (auto* v = objc::as<UIView>(view)) self(obj).addSubview(v);
}
void removeFromSuperview(id obj, SEL) { self(obj).removeFromSuperview(); }
ObjectRef superview(id obj, SEL) { return self(obj).superview.lock(); }
ObjectRef window(id obj, SEL) { return self(obj).window.lock(); }
void didMoveToWindow(id, SEL) {}
void addGestureRecognizer(id obj, SEL, id recognizer) {
    if (!recognizer) return;
    self(obj).gestureRecognizers.emplace_back(recognizer);
    objc::send(recognizer, SEL_("setView:"), obj);
}

objc::ClassRegistration viewClass("NSObject", [] {
    objc::ClassBuilder("UIView", "NSObject")
        .instances<UIView>()
        .method("initWithFrame:", &initWithFrame)
        .method("frame", &frame)
        .method("setFrame:", &setFrame)
        .method("bounds", &bounds)
        .method("isHidden", &isHidden)
        .method("setHidden:", &setHidden)
        .method("addSubview:", &addSubview)
        .method("removeFromSuperview", &removeFromSuperview)
        .method("superview", &superview)
        .method("window", &window)
        .method("didMoveToWindow", &didMoveToWindow)
        .method("addGestureRecognizer:", &addGestureRecognizer)
        .build();
});

}  // namespace
