#include "UIViewController.h"

#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UIViewController::cls() {
    static Class c = objc::requireClass("UIViewController");
    return c;
}

UIView* UIViewController::loadedView() {
    if (!view) {
        objc::send(this, SEL_("loadView"));
        if (!view) view = UIView::make(CGRectMake(0, 0, 390, 844));
        objc::send(this, SEL_("viewDidLoad"));
    }
    return view.get();
}

namespace uikit {

void appear(UIViewController* vc, bool animated) {
    if (!vc) return;
    vc->loadedView();
    objc::send(vc, SEL_("viewWillAppear:"), animated);
    objc::send(vc, SEL_("viewDidAppear:"), animated);
    for (auto& child : vc->visibleChildren()) appear(child.get(), animated);
}

void disappear(UIViewController* vc, bool animated) {
    if (!vc) return;
    objc::send(vc, SEL_("viewWillDisappear:"), animated);
    objc::send(vc, SEL_("viewDidDisappear:"), animated);
    for (auto& child : vc->visibleChildren()) disappear(child.get(), animated);
}

}  // namespace uikit

namespace {

UIViewController& self(id obj) { return *static_cast<UIViewController*>(obj); }

ObjectRef view(id obj, SEL) { return self(obj).loadedView(); }
void setView(id obj, SEL, id v) { self(obj).view = objc::as<UIView>(v); }
bool isViewLoaded(id obj, SEL) { return static_cast<bool>(self(obj).view); }
void loadView(id, SEL) {}
void viewDidLoad(id, SEL) {}
void appearance(id, SEL, bool) {}
ObjectRef title(id obj, SEL) { return self(obj).title.empty() ? nullptr : objc::str(self(obj).title); }
void setTitle(id obj, SEL, id t) { self(obj).title = objc::textOf(t); }
ObjectRef parentViewController(id obj, SEL) { return self(obj).parent.lock(); }

objc::ClassRegistration viewControllerClass("NSObject", [] {
    objc::ClassBuilder("UIViewController", "NSObject")
        .instances<UIViewController>()
        .method("view", &view)
        .method("setView:", &setView)
        .method("isViewLoaded", &isViewLoaded)
        .method("loadView", &loadView)
        .method("viewDidLoad", &viewDidLoad)
        .method("viewWillAppear:", &appearance)
        .method("viewDidAppear:", &appearance)
        .method("viewWillDisappear:", &appearance)
        .method("viewDidDisappear:", &appearance)
        .method("title", &title)
        .method("setTitle:", &setTitle)
        .method("parentViewController", &parentViewController)
        .build();
});

}  // namespace
