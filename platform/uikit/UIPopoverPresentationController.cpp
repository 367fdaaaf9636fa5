#include "UIPopoverPresentationController.h"

using objc::ObjectRef;

Class UIPopoverPresentationController::cls() {
    static constinit objc::ClassHandle c{"UIPopoverPresentationController"};
    return c;
}

objc::Ref<UIPopoverPresentationController> UIPopoverPresentationController::make() {
    return objc::createInstance<UIPopoverPresentationController>(cls());
}

namespace {

UIPopoverPresentationController& self(id obj) { return *static_cast<UIPopoverPresentationController*>(obj); }

ObjectRef sourceView(id obj, SEL) { return self(obj).sourceView; }
void setSourceView(id obj, SEL, id view) { self(obj).sourceView = objc::as<UIView>(view); }
CGRect sourceRect(id obj, SEL) { return self(obj).sourceRect; }
void setSourceRect(id obj, SEL, CGRect rect) { self(obj).sourceRect = rect; }
ObjectRef barButtonItem(id obj, SEL) { return self(obj).barButtonItem; }
void setBarButtonItem(id obj, SEL, id item) { self(obj).barButtonItem = item; }
unsigned long permittedArrowDirections(id obj, SEL) { return self(obj).permittedArrowDirections; }
void setPermittedArrowDirections(id obj, SEL, unsigned long directions) {
    self(obj).permittedArrowDirections = directions;
}

objc::ClassRegistration popoverClass("NSObject", [] {
    objc::ClassBuilder("UIPopoverPresentationController", "NSObject")
        .instances<UIPopoverPresentationController>()
        .method("sourceView", &sourceView)
        .method("setSourceView:", &setSourceView)
        .method("sourceRect", &sourceRect)
        .method("setSourceRect:", &setSourceRect)
        .method("barButtonItem", &barButtonItem)
        .method("setBarButtonItem:", &setBarButtonItem)
        .method("permittedArrowDirections", &permittedArrowDirections)
        .method("setPermittedArrowDirections:", &setPermittedArrowDirections)
        .build();
});

}  // namespace
