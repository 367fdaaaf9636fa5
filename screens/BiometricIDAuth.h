#pragma once

// Device-owner authentication for the app lock: Face ID, Touch ID or the
// device passcode. One object serves one attempt; its completion gets no
// message on success, else a message saying why not, always later on the main
// queue. When the device cannot authenticate its owner at all, or has no
// biometrics enrolled, it turns the app lock's switch off.

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

enum class BiometricType { none, touchID, faceID };

class BiometricIDAuth {
public:
    // Absent: the owner was authenticated.
    using Completion = std::function<void(std::optional<std::string> message)>;

    BiometricIDAuth();
    virtual ~BiometricIDAuth() = default;
    BiometricIDAuth(const BiometricIDAuth&) = delete;
    BiometricIDAuth& operator=(const BiometricIDAuth&) = delete;

    // The reason the system prompt shows.
    virtual std::string loginReason() const { return loginReason_; }
    virtual void setLoginReason(std::string reason) { loginReason_ = std::move(reason); }
    virtual BiometricType biometricType();
    // Whether the device can authenticate its owner under the device-owner policy.
    virtual bool canEvaluatePolicy();
    // Asks the owner; `completion` runs once, asynchronously on the main queue.
    virtual void authenticateUser(Completion completion);

private:
    objc::ObjectRef context_;
    std::string loginReason_;
};
