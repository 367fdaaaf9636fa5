// Keeps the user's reading and typing to themselves: with `disableMessageMark`
// on, no read receipt is published for a thread (its update callback is never
// called); with `disableTypingStatus` on, no typing notice is sent.

#include "common/FeatureSwitch.h"
#include "common/HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch disableMessageMark("disableMessageMark");
constinit const vorl::FeatureSwitch disableTypingStatus("disableTypingStatus");

VORL_HOOK(void, FBMessagingThreadViewDefaultMessageActionService, publishThreadReadReceiptWithConfig_updateCallback_,
          id config, id callback) {
    if (disableMessageMark.isOn()) return;
    orig(self, cmd, config, callback);
}

VORL_HOOK(void, FBMessagingTypingIndicatorMQTTCoordinator, notifyUserDidBeginTyping_, id thread) {
    if (disableTypingStatus.isOn()) return;
    orig(self, cmd, thread);
}

constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBMessagingThreadViewDefaultMessageActionService, "publishThreadReadReceiptWithConfig:updateCallback:",
                 publishThreadReadReceiptWithConfig_updateCallback_),
    VORL_REPLACE(FBMessagingTypingIndicatorMQTTCoordinator, "notifyUserDidBeginTyping:", notifyUserDidBeginTyping_),
};

}  // namespace

void MessagingPrivacyHooks::install() { vorl::install(kInstallations); }
