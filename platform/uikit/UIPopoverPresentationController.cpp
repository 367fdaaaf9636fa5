/*
 * Registers UIPopoverPresentationController as a subclass of NSObject whose accessors read and
 * write its anchor fields directly. Nothing ties sourceView, sourceRect and barButtonItem
 * together, so any mix may be set. A new instance points nowhere and permits every arrow direction
 * until it is told otherwise.
 */
#include "UIPopoverPresentationController.h"

using objc::ObjectRef;

Class UIPopoverPresentationController::cls() { return objc::namedClass<"UIPopoverPresentationController">(); }

objc::Ref<UIPopoverPresentationController> UIPopoverPresentationController::make() {
    return objc::createInstance<UIPopoverPresentationController>(cls());
}

namespace {

ObjectRef sourceView(id obj, SEL) { return objc::self<UIPopoverPresentationController>(obj).sourceView; }
// objc::as yields nil for an object that is not a view, so such an argument clears the source
// view.
void setSourceView(id obj, SEL, id view) { objc::self<UIPopoverPresentationController>(obj).sourceView = objc::as<UIView>(view); }
CGRect sourceRect(id obj, SEL) { return objc::self<UIPopoverPresentationController>(obj).sourceRect; }
// The rectangle is stored as given, with no check against the source view's bounds.
void setSourceRect(id obj, SEL, CGRect rect) { objc::self<UIPopoverPresentationController>(obj).sourceRect = rect; }
ObjectRef barButtonItem(id obj, SEL) { return objc::self<UIPopoverPresentationController>(obj).barButtonItem; }
// Stored without any type check, so any object counts as an anchor for hasAnchor.
void setBarButtonItem(id obj, SEL, id item) { objc::self<UIPopoverPresentationController>(obj).barButtonItem = item; }
unsigned long permittedArrowDirections(id obj, SEL) { return objc::self<UIPopoverPresentationController>(obj).permittedArrowDirections; }
void setPermittedArrowDirections(id obj, SEL, unsigned long directions) {
    // Stored as given, with no masking to the known direction values.
    objc::self<UIPopoverPresentationController>(obj).permittedArrowDirections = directions;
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
