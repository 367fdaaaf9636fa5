// Keeps the user's reading and typing to themselves: with `disableMessageMark`
// on, no read receipt is published for a thread (its update callback is never
// called); with `disableTypingStatus` on, no typing notice is sent.

#include "FeatureSwitch.h"
#include "HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch disableMessageMark("disableMessageMark");
constinit const vorl::FeatureSwitch disableTypingStatus("disableTypingStatus");

void (*FBMessagingThreadViewDefaultMessageActionService_publishThreadReadReceiptWithConfig_updateCallback_orig)(id, SEL,
                                                                                                                id, id);
void FBMessagingThreadViewDefaultMessageActionService_publishThreadReadReceiptWithConfig_updateCallback_(id self,
                                                                                                         SEL cmd,
                                                                                                         id config,
                                                                                                         id callback) {
    if (disableMessageMark.isOn()) return;
    FBMessagingThreadViewDefaultMessageActionService_publishThreadReadReceiptWithConfig_updateCallback_orig(
        self, cmd, config, callback);
}

void (*FBMessagingTypingIndicatorMQTTCoordinator_notifyUserDidBeginTyping_orig)(id, SEL, id);
void FBMessagingTypingIndicatorMQTTCoordinator_notifyUserDidBeginTyping_(id self, SEL cmd, id thread) {
    if (disableTypingStatus.isOn()) return;
    FBMessagingTypingIndicatorMQTTCoordinator_notifyUserDidBeginTyping_orig(self, cmd, thread);
}

}  // namespace

void MessagingPrivacyHooks::install() {
    vorl::hook(
        vorl::hostClass("FBMessagingThreadViewDefaultMessageActionService"),
        "publishThreadReadReceiptWithConfig:updateCallback:",
        &FBMessagingThreadViewDefaultMessageActionService_publishThreadReadReceiptWithConfig_updateCallback_,
        &FBMessagingThreadViewDefaultMessageActionService_publishThreadReadReceiptWithConfig_updateCallback_orig);
    vorl::hook(vorl::hostClass("FBMessagingTypingIndicatorMQTTCoordinator"),
               "notifyUserDidBeginTyping:", &FBMessagingTypingIndicatorMQTTCoordinator_notifyUserDidBeginTyping_,
               &FBMessagingTypingIndicatorMQTTCoordinator_notifyUserDidBeginTyping_orig);
}
