// With `likeConfirmation` on, a tap on like in the feed asks first: the like
// (or unlike) is sent only when the user picks "Yes". The other buttons, the
// long press on like and the touch-down on like pass through unchanged.

#include "AlertHelpers.h"
#include "common/FeatureSwitch.h"
#include "common/HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch likeConfirmation("likeConfirmation");

VORL_HOOK(void, FBUFIButtonsComponentController, didTapMessage_, id tap) { orig(self, cmd, tap); }

VORL_HOOK(void, FBUFIButtonsComponentController, didTapShare_, id tap) { orig(self, cmd, tap); }

VORL_HOOK(void, FBUFIButtonsComponentController, didTapComment_, id tap) { orig(self, cmd, tap); }

VORL_HOOK(void, FBUFIButtonsComponentController, didTapLike_, id tap) {
    if (!likeConfirmation.isOn()) {
        orig(self, cmd, tap);
        return;
    }
    objc::ObjectRef sheet = vorl::makeAlert("Confirm Like/Unlike Request?", std::nullopt, vorl::kActionSheet);
    // The sheet keeps the tap's argument until it goes; the buttons may go first,
    // and then "Yes" sends nothing.
    objc::WeakRef<objc_object> buttons(self);
    objc::ObjectRef argument(tap);
    vorl::addAction(sheet, "Yes", vorl::kActionDefault, [buttons, argument, cmd] {
        if (objc::ObjectRef receiver = buttons.lock()) orig(receiver, cmd, argument);
    });
    vorl::addAction(sheet, "Cancel", vorl::kActionCancel);
    vorl::createPopOver(sheet);
    vorl::presentOnTopViewController(sheet);
}

VORL_HOOK(bool, FBUFIButtonsComponentController, didLongPressLike_context_, id tap, id recognizer) {
    return orig(self, cmd, tap, recognizer);
}

VORL_HOOK(void, FBUFIButtonsComponentController, didTouchDownLike) { orig(self, cmd); }

constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBUFIButtonsComponentController, "didTapMessage:", didTapMessage_),
    VORL_REPLACE(FBUFIButtonsComponentController, "didTapShare:", didTapShare_),
    VORL_REPLACE(FBUFIButtonsComponentController, "didTapComment:", didTapComment_),
    VORL_REPLACE(FBUFIButtonsComponentController, "didTapLike:", didTapLike_),
    VORL_REPLACE(FBUFIButtonsComponentController, "didLongPressLike:context:", didLongPressLike_context_),
    VORL_REPLACE(FBUFIButtonsComponentController, "didTouchDownLike", didTouchDownLike),
};

}  // namespace

void LikeConfirmationHooks::install() { vorl::install(kInstallations); }
