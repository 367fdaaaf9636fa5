/*
 * Creates visual effect views on two paths: make from C++, or initWithEffect: through the runtime.
 * Both set the effect and then create the content view at once, so it exists before anything is
 * added to it. The runtime accessors for effect and contentView read and write the same fields the
 * C++ side uses.
 */
#include "UIVisualEffectView.h"

using objc::ObjectRef;

Class UIVisualEffectView::cls() { return objc::namedClass<"UIVisualEffectView">(); }

objc::Ref<UIVisualEffectView> UIVisualEffectView::make(UIVisualEffect* effect) {
    auto view = objc::make<UIVisualEffectView>(cls());
    view->effect = effect;
    view->contentView();
    return view;
}

// The content view is made once, at this view's bounds at that moment. Its flexible width and
// height mask then lets later size changes of this view carry over to it.
UIView* UIVisualEffectView::contentView() {
    if (!contentView_) {
        contentView_ = UIView::make(bounds());
        contentView_->setAutoresizingMask(uikit::kFlexibleWidth | uikit::kFlexibleHeight);
        addSubview(contentView_.get());
    }
    return contentView_.get();
}

namespace {

ObjectRef initWithEffect(id obj, SEL, id effect) {
    auto& view = objc::self<UIVisualEffectView>(obj);
    view.effect = objc::as<UIVisualEffect>(effect);
    view.contentView();
    return obj;
}
ObjectRef effect(id obj, SEL) { return objc::self<UIVisualEffectView>(obj).effect; }
// Only the stored effect is replaced; the content view and its subviews are left as they are.
void setEffect(id obj, SEL, id effect) { objc::self<UIVisualEffectView>(obj).effect = objc::as<UIVisualEffect>(effect); }
ObjectRef contentView(id obj, SEL) { return objc::self<UIVisualEffectView>(obj).contentView(); }

objc::ClassRegistration visualEffectViewClass("UIView", [] {
    objc::ClassBuilder("UIVisualEffectView", "UIView")
        .instances<UIVisualEffectView>()
        .method("initWithEffect:", &initWithEffect)
        .method("effect", &effect)
        .method("setEffect:", &setEffect)
        .method("contentView", &contentView)
        .build();
});

}  // namespace
