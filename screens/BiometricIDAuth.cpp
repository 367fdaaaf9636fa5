/*
 * Wraps one local-authentication context that checks, identifies and runs device-owner
 * authentication. The constructor makes the context and builds the prompt reason from the tweak's
 * medium description. canEvaluatePolicy and biometricType query that same context, and
 * authenticateUser evaluates the policy on it, turning the system's reply into no message or a
 * message. Every outcome reaches the completion through an async dispatch to the main queue. Two
 * failures also turn the app-lock switch off in user defaults: a device that cannot evaluate the
 * policy, and biometrics that are not enrolled.
 */
#include "BiometricIDAuth.h"

#include <memory>

#include "common/PlatformAccess.h"
#include "common/TweakInfo.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSString.h"
#include "platform/localauth/LAError.h"

namespace {

void turnAppLockOff() {
    // Writes false to the standard user defaults under "enableSecurity", the key the app lock's
    // feature switch reads.
    objc::send(vorl::standardDefaults(), SEL_("setBool:forKey:"), false, objc::str("enableSecurity"));
}

// The message for a failed evaluation, first matching code wins; only an
// error of the local-authentication domain has a code here.
std::string messageFor(id error) {
    constexpr const char* kUnknown = "Face ID/Touch ID may not be configured";
    auto* e = objc::as<NSError>(error);
    // Codes mean something only within their domain, so a nil error, a non-NSError object or
    // another domain's error all get the generic text.
    if (!e || e->domain != LAErrorDomain) return kUnknown;
    switch (e->code) {
        case LAErrorAuthenticationFailed: return "There was a problem verifying your identity.";
        case LAErrorUserCancel: return "Operation was cancelled. Please verify your identity.";
        case LAErrorUserFallback: return "Please verify with password.";
        case LAErrorBiometryNotAvailable: return "Face ID/Touch ID is not available.";
        case LAErrorBiometryNotEnrolled: return "Face ID/Touch ID is not configured.";
        case LAErrorBiometryLockout: return "Face ID/Touch ID is locked.";
        default: return kUnknown;
    }
}

// Of all the failures, only missing enrollment turns the lock off; cancellation, lockout and the
// rest leave it on.
bool isNotEnrolled(id error) {
    auto* e = objc::as<NSError>(error);
    return e && e->domain == LAErrorDomain && e->code == LAErrorBiometryNotEnrolled;
}

}  // namespace

BiometricIDAuth::BiometricIDAuth()
    : context_(vorl::newObject("LAContext")),
      loginReason_("Authenticate to access " + TweakInfo::make()->mediumDescription()) {}

bool BiometricIDAuth::canEvaluatePolicy() {
    // The error out-pointer is nil, so the reason for a refusal is discarded and only the yes or
    // no is used.
    return objc::send<bool>(context_, SEL_("canEvaluatePolicy:error:"), long{LAPolicyDeviceOwnerAuthentication},
                            static_cast<id>(nullptr));
}

BiometricType BiometricIDAuth::biometricType() {
    // The context knows its biometry only once the policy has been checked.
    objc::send<bool>(context_, SEL_("canEvaluatePolicy:error:"), long{LAPolicyDeviceOwnerAuthentication},
                     static_cast<id>(nullptr));
    // Raw value 1 maps to Touch ID and 2 to Face ID; 0 and any other value map to none.
    switch (objc::send<long>(context_, SEL_("biometryType"))) {
        case 1: return BiometricType::touchID;
        case 2: return BiometricType::faceID;
        default: return BiometricType::none;
    }
}

void BiometricIDAuth::authenticateUser(Completion completion) {
    auto& main = platform::MainQueue::shared();
    if (!canEvaluatePolicy()) {
        // Even this early failure is delivered later on the main queue, so callers see the same
        // timing on every path; the switch is turned off after the completion has run.
        main.async([completion] {
            completion("Touch ID not available. Please configure Touch ID or set a Passcode in iOS Settings.");
            turnAppLockOff();
        });
        return;
    }
    // The reply holds the completion alone: this object may be gone when it arrives.
    auto shared = std::make_shared<Completion>(std::move(completion));
    // The reply can arrive off the main queue: the message is worked out there, and only the
    // string is carried over to the main queue.
    objc::ObjectRef reply = objc::makeBlock<void(bool, id)>([shared](bool success, id error) {
        if (success) {
            platform::MainQueue::shared().async([shared] { (*shared)(std::nullopt); });
            return;
        }
        std::string message = messageFor(error);
        if (isNotEnrolled(error)) turnAppLockOff();
        platform::MainQueue::shared().async([shared, message] { (*shared)(message); });
    });
    // The reason is read when the request is sent, so a later setLoginReason does not change this
    // prompt.
    objc::send(context_, SEL_("evaluatePolicy:localizedReason:reply:"), long{LAPolicyDeviceOwnerAuthentication},
               objc::str(loginReason()), reply);
}
