/*
 * Simulates the local-authentication service behind the LAContext class. canEvaluate reads the
 * device's passcode and biometry. evaluate records a prompt in a locked list, waits
 * kOwnerAnswerSeconds on the main queue, takes the prompt down, reads the device's answer at that
 * moment and queues the reply on a serial queue of its own. replyWith turns an answer into the
 * block's (bool, NSError) arguments. The message functions at the end unwrap the receiver and
 * forward to these methods.
 */
#include "LAContext.h"

#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/Transcript.h"

using Answer = platform::Device::AuthAnswer;

namespace {

// One serial queue carries every context's replies, so replies run in the order they were queued
// and never on the caller's thread.
platform::SerialQueue& replyQueue() {
    // Never destroyed: a reply may still be queued while the process exits.
    static auto* queue = new platform::SerialQueue("localauth");
    return *queue;
}

struct Prompt {
    std::uint64_t id;
    std::string reason;
};

std::mutex promptsLock;
// The list is heap-allocated and never destroyed, like the reply queue, and every access goes
// through promptsLock.
std::vector<Prompt>& prompts() {
    static auto* shown = new std::vector<Prompt>;
    return *shown;
}

// Ids start at 1 and grow by one per prompt. The returned value is read while the guard still
// holds the lock, so two callers never get the same id.
std::uint64_t showPrompt(const std::string& reason) {
    static std::uint64_t nextId = 0;
    std::lock_guard guard(promptsLock);
    prompts().push_back({++nextId, reason});
    platform::Transcript::shared().add("localauth: prompt \"" + reason + "\"");
    return nextId;
}

// Removes only the prompt with that id; an id already removed changes nothing.
void takeDownPrompt(std::uint64_t id) {
    std::lock_guard guard(promptsLock);
    std::erase_if(prompts(), [&](const Prompt& p) { return p.id == id; });
}

objc::Ref<NSError> laError(long code) {
    return NSError::make(LAErrorDomain, code, "the device owner was not authenticated");
}

// Any policy other than device-owner authentication throws, in both canEvaluate and evaluate,
// before the device is read.
void requireDeviceOwnerPolicy(long policy) {
    if (policy != LAPolicyDeviceOwnerAuthentication)
        throw std::invalid_argument("LAContext: unknown policy " + std::to_string(policy));
}

// The reply's arguments for the owner's answer.
void replyWith(id reply, Answer answer) {
    switch (answer) {
        case Answer::Success:
            objc::callBlock<void>(reply, true, static_cast<id>(nullptr));
            return;
        case Answer::NoError:
            objc::callBlock<void>(reply, false, static_cast<id>(nullptr));
            return;
        case Answer::OtherDomain: {
            // The code of "not enrolled" in another domain: only the domain tells them apart.
            auto error =
                NSError::make("NSOSStatusErrorDomain", LAErrorBiometryNotEnrolled, "an error of another service");
            objc::callBlock<void>(reply, false, static_cast<id>(error.get()));
            return;
        }
        default: {
            // Failed .. InvalidContext follow the codes -1 .. -10.
            auto error = laError(-static_cast<long>(answer));
            objc::callBlock<void>(reply, false, static_cast<id>(error.get()));
            return;
        }
    }
}
// These keep the negation in replyWith correct: if the device's answer values or the error codes
// drift apart, the build fails instead of the mapping.
static_assert(static_cast<long>(Answer::Failed) == -LAErrorAuthenticationFailed);
static_assert(static_cast<long>(Answer::NotEnrolled) == -LAErrorBiometryNotEnrolled);
static_assert(static_cast<long>(Answer::InvalidContext) == -LAErrorInvalidContext);

}  // namespace

Class LAContext::cls() { return objc::namedClass<"LAContext">(); }

objc::Ref<LAContext> LAContext::make() { return objc::make<LAContext>(cls()); }

bool LAContext::canEvaluate(long policy, objc::Ref<NSError>* error) {
    requireDeviceOwnerPolicy(policy);
    auto& device = platform::Device::shared();
    // The type is recorded before the passcode check, so it is known even when the call returns
    // false.
    biometryType = device.biometryType;
    if (device.passcodeSet) return true;
    // The error is written only on failure and only when the caller gave a place for it; on
    // success it keeps its value.
    if (error) *error = laError(LAErrorPasscodeNotSet);
    return false;
}

void LAContext::evaluate(long policy, const std::string& reason, id reply) {
    requireDeviceOwnerPolicy(policy);
    // A strong reference to the block, captured by every later lambda so the block lives until the
    // reply has run.
    objc::ObjectRef held(reply);
    if (!platform::Device::shared().passcodeSet) {
        // Nothing to ask with: the service refuses at once, without a prompt.
        replyQueue().async([held] { replyWith(held.get(), Answer::PasscodeNotSet); });
        return;
    }
    // The reply needs nothing of this context, so a context let go meanwhile still gets its answer.
    std::uint64_t prompt = showPrompt(reason);
    // The answer is read when the timer fires, not now, so a change to the device's answer during
    // the wait still counts. The prompt comes down before the reply is queued.
    platform::MainQueue::shared().after(kOwnerAnswerSeconds, [held, prompt] {
        takeDownPrompt(prompt);
        Answer answer = platform::Device::shared().authAnswer;
        platform::Transcript::shared().add("localauth: answered " + platform::Device::nameOf(answer));
        replyQueue().async([held, answer] { replyWith(held.get(), answer); });
    });
}

// Builds a copy under the lock, so callers can read it while other threads add or remove prompts.
std::vector<std::string> localauth::promptsShown() {
    std::lock_guard guard(promptsLock);
    std::vector<std::string> reasons;
    for (const Prompt& p : prompts()) reasons.push_back(p.reason);
    return reasons;
}

namespace {

bool canEvaluatePolicy(id self, SEL, long policy, id) {
    return objc::self<LAContext>(self).canEvaluate(policy, nullptr);
}

void evaluatePolicy(id self, SEL, long policy, id reason, id reply) {
    objc::self<LAContext>(self).evaluate(policy, objc::textOf(reason), reply);
}

// Returns the value stored by the last canEvaluate, or LABiometryTypeNone if there was none.
long biometryType(id self, SEL) { return objc::self<LAContext>(self).biometryType; }

objc::ClassRegistration contextClass("NSObject", [] {
    objc::ClassBuilder("LAContext", "NSObject")
        .instances<LAContext>()
        .method("canEvaluatePolicy:error:", &canEvaluatePolicy)
        .method("evaluatePolicy:localizedReason:reply:", &evaluatePolicy)
        .method("biometryType", &biometryType)
        .build();
});

}  // namespace
