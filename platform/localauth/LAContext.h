#pragma once

// LAContext: asks the device owner to prove who they are. The simulated device
// decides: whether a passcode is set, the biometry it has, and the owner's
// answer at each prompt. A prompt is a transcript line with its reason; it
// stays up until the owner answers, kOwnerAnswerSeconds later on the main
// queue's virtual clock. The reply runs once, on the service's own queue,
// never on the caller's thread, also when the context has been released.

#include <string>
#include <vector>

#include "LAError.h"
#include "platform/foundation/NSError.h"
#include "platform/runtime/Runtime.h"

struct LAContext : objc_object {
    // How long the owner takes to answer a prompt.
    static constexpr double kOwnerAnswerSeconds = 1.0;

    // What the device reported at the last canEvaluatePolicy:error:, as on a
    // device, where the type is known only once the policy has been checked.
    long biometryType = LABiometryTypeNone;

    static Class cls();
    static objc::Ref<LAContext> make();

    // Whether the device can authenticate its owner under `policy`; when not, why in `error`.
    // (The runtime's signatures have no out-parameters: a message's error argument is ignored.)
    bool canEvaluate(long policy, objc::Ref<NSError>* error);
    // Shows a prompt with `reason` and calls `reply` (a block of void(bool, id)) once, on the service's queue.
    void evaluate(long policy, const std::string& reason, id reply);
};

namespace localauth {
// The reasons of the prompts that are up, oldest first (main thread).
std::vector<std::string> promptsShown();
}  // namespace localauth
