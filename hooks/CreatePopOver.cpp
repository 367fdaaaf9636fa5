// `createPopOver`, added to the system's alert controller when the library
// loads: anchors the alert's popover (the pad's) to the alert's own view, at an
// empty rectangle in the centre of its bounds, with no arrow. Without a popover
// it changes nothing.

#include "CreatePopOver.h"

#include "common/HookInstaller.h"

namespace {

void UIAlertController_createPopOver(id self, SEL) {
    objc::ObjectRef popover = objc::send<objc::ObjectRef>(self, SEL_("popoverPresentationController"));
    if (!popover) return;
    objc::ObjectRef view = objc::send<objc::ObjectRef>(self, SEL_("view"));
    objc::send(popover, SEL_("setSourceView:"), view);
    CGRect bounds = objc::send<CGRect>(view, SEL_("bounds"));
    objc::send(popover, SEL_("setSourceRect:"), CGRectMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds), 0, 0));
    objc::send(popover, SEL_("setPermittedArrowDirections:"), 0UL);
}

}  // namespace

void vorl::defineCreatePopOver() {
    vorl::addMethod(objc::requireClass("UIAlertController"), "createPopOver", &UIAlertController_createPopOver, "v@:");
}
