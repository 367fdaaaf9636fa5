// With `likeConfirmation` on, a tap on like in the feed asks first: the like
// (or unlike) is sent only when the user picks "Yes". The other buttons, the
// long press on like and the touch-down on like pass through unchanged.

#include "AlertHelpers.h"
#include "FeatureSwitch.h"
#include "HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch likeConfirmation("likeConfirmation");

void (*FBUFIButtonsComponentController_didTapMessage_orig)(id, SEL, id);
void FBUFIButtonsComponentController_didTapMessage_(id self, SEL cmd, id tap) {
    FBUFIButtonsComponentController_didTapMessage_orig(self, cmd, tap);
}

void (*FBUFIButtonsComponentController_didTapShare_orig)(id, SEL, id);
void FBUFIButtonsComponentController_didTapShare_(id self, SEL cmd, id tap) {
    FBUFIButtonsComponentController_didTapShare_orig(self, cmd, tap);
}

void (*FBUFIButtonsComponentController_didTapComment_orig)(id, SEL, id);
void FBUFIButtonsComponentController_didTapComment_(id self, SEL cmd, id tap) {
    FBUFIButtonsComponentController_didTapComment_orig(self, cmd, tap);
}

void (*FBUFIButtonsComponentController_didTapLike_orig)(id, SEL, id);
void FBUFIButtonsComponentController_didTapLike_(id self, SEL cmd, id tap) {
    if (!likeConfirmation.isOn()) {
        FBUFIButtonsComponentController_didTapLike_orig(self, cmd, tap);
        return;
    }
    objc::ObjectRef sheet = vorl::makeAlert("Confirm Like/Unlike Request?", std::nullopt, vorl::kActionSheet);
    // The sheet keeps the tap's argument until it goes; the buttons may go first,
    // and then "Yes" sends nothing.
    objc::WeakRef<objc_object> buttons(self);
    objc::ObjectRef argument(tap);
    vorl::addAction(sheet, "Yes", vorl::kActionDefault, [buttons, argument, cmd] {
        if (objc::ObjectRef receiver = buttons.lock())
            FBUFIButtonsComponentController_didTapLike_orig(receiver, cmd, argument);
    });
    vorl::addAction(sheet, "Cancel", vorl::kActionCancel);
    vorl::createPopOver(sheet);
    vorl::presentOnTopViewController(sheet);
}

bool (*FBUFIButtonsComponentController_didLongPressLike_context_orig)(id, SEL, id, id);
bool FBUFIButtonsComponentController_didLongPressLike_context_(id self, SEL cmd, id tap, id recognizer) {
    return FBUFIButtonsComponentController_didLongPressLike_context_orig(self, cmd, tap, recognizer);
}

void (*FBUFIButtonsComponentController_didTouchDownLike_orig)(id, SEL);
void FBUFIButtonsComponentController_didTouchDownLike(id self, SEL cmd) {
    FBUFIButtonsComponentController_didTouchDownLike_orig(self, cmd);
}

}  // namespace

void LikeConfirmationHooks::install() {
    Class buttons = vorl::hostClass("FBUFIButtonsComponentController");
    vorl::hook(buttons, "didTapMessage:", &FBUFIButtonsComponentController_didTapMessage_,
               &FBUFIButtonsComponentController_didTapMessage_orig);
    vorl::hook(buttons, "didTapShare:", &FBUFIButtonsComponentController_didTapShare_,
               &FBUFIButtonsComponentController_didTapShare_orig);
    vorl::hook(buttons, "didTapComment:", &FBUFIButtonsComponentController_didTapComment_,
               &FBUFIButtonsComponentController_didTapComment_orig);
    vorl::hook(buttons, "didTapLike:", &FBUFIButtonsComponentController_didTapLike_,
               &FBUFIButtonsComponentController_didTapLike_orig);
    vorl::hook(buttons, "didLongPressLike:context:", &FBUFIButtonsComponentController_didLongPressLike_context_,
               &FBUFIButtonsComponentController_didLongPressLike_context_orig);
    vorl::hook(buttons, "didTouchDownLike", &FBUFIButtonsComponentController_didTouchDownLike,
               &FBUFIButtonsComponentController_didTouchDownLike_orig);
}
