/*
 * Creates layout guides owned by a view and registers them with the object runtime as
 * UILayoutGuide on NSObject. make fills owner, kind and identifier; layoutFrame subtracts the
 * owner's solved origin from the guide's, so the frame is in the owning view's coordinates. The
 * registered methods forward to the C++ object through objc::self, and withAnchorMethods adds the
 * anchor methods before the class is built.
 */
#include "UILayoutGuide.h"

#include "NSLayoutConstraint.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UILayoutGuide::cls() { return objc::namedClass<"UILayoutGuide">(); }

objc::Ref<UILayoutGuide> UILayoutGuide::make(UIView* owner, Kind kind) {
    auto guide = objc::make<UILayoutGuide>(cls());
    guide->owningView = owner;
    guide->kind = kind;
    guide->identifier = kind == Kind::Margins ? "UIViewLayoutMarginsGuide"
                        : kind == Kind::SafeArea ? "UIViewSafeAreaLayoutGuide"
                                                 : "";
    return guide;
}

CGRect UILayoutGuide::layoutFrame() const {
    auto owner = owningView.lock();
    // The owner is held weakly; once it is gone the frame is the zero rectangle.
    if (!owner) return CGRectZero;
    CGRect own = layoutVars.rect();
    CGRect view = owner->layoutVars.rect();
    return CGRectMake(own.origin.x - view.origin.x, own.origin.y - view.origin.y, own.size.width, own.size.height);
}

namespace {

ObjectRef owningView(id obj, SEL) { return objc::self<UILayoutGuide>(obj).owningView.lock(); }
CGRect layoutFrame(id obj, SEL) { return objc::self<UILayoutGuide>(obj).layoutFrame(); }
ObjectRef identifier(id obj, SEL) { return objc::str(objc::self<UILayoutGuide>(obj).identifier); }
void setIdentifier(id obj, SEL, id text) { objc::self<UILayoutGuide>(obj).identifier = objc::textOf(text); }
objc::ClassRegistration guideClass("NSObject", [] {
    uikit::withAnchorMethods(objc::ClassBuilder("UILayoutGuide", "NSObject")
        .instances<UILayoutGuide>()
        .method("owningView", &owningView)
        .method("layoutFrame", &layoutFrame)
        .method("identifier", &identifier)
        .method("setIdentifier:", &setIdentifier)
    ).build();
});

}  // namespace
