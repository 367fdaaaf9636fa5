#pragma once

// The simulated device: one object that every platform service reads.

#include <atomic>
#include <string>

namespace platform {

struct Device {
    static Device& shared();

    enum class Idiom { Phone, Pad };
    enum class PhotoAuthorization { NotDetermined, Restricted, Denied, Authorized };

    std::string systemVersion = "16.0";
    Idiom idiom = Idiom::Phone;
    // The photo library's authorisation, and what the owner answers at the next
    // request; read and answered on the photo library's own queue, hence atomic.
    std::atomic<PhotoAuthorization> photoAuthorization{PhotoAuthorization::NotDetermined};
    std::atomic<bool> photoAnswerAllow{true};

    // True when the system version is at least major.minor.
    bool systemAtLeast(int major, int minor = 0) const;
    // Sets a field by its name from text; false when the field or value is unknown.
    bool set(const std::string& field, const std::string& value, std::string* error = nullptr);
    // Back to the defaults (tests).
    void reset();
};

}  // namespace platform
