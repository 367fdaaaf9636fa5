#pragma once

// The simulated device: one object that every platform service reads.

#include <atomic>
#include <string>
#include <vector>

namespace platform {

struct Device {
    static Device& shared();

    enum class Idiom { Phone, Pad };
    enum class PhotoAuthorization { NotDetermined, Restricted, Denied, Authorized };
    enum class Appearance { Light, Dark };
    // The owner's answer at an authentication prompt: success, one of the
    // local-authentication failures (codes -1 to -10, in this order), a
    // failure without an error, or an error of another domain.
    enum class AuthAnswer {
        Success,
        Failed,
        Cancel,
        Fallback,
        SystemCancel,
        PasscodeNotSet,
        NotAvailable,
        NotEnrolled,
        Lockout,
        AppCancel,
        InvalidContext,
        NoError,
        OtherDomain,
    };

    std::string systemVersion = "16.0";
    Idiom idiom = Idiom::Phone;
    // The photo library's authorisation, and what the owner answers at the next
    // request; read and answered on the photo library's own queue, hence atomic.
    std::atomic<PhotoAuthorization> photoAuthorization{PhotoAuthorization::NotDetermined};
    std::atomic<bool> photoAnswerAllow{true};
    Appearance appearance = Appearance::Light;
    // Device-owner authentication: read where the caller asks and where the
    // owner answers, which may be another thread than the one that sets them.
    std::atomic<bool> passcodeSet{true};
    std::atomic<long> biometryType{2};  // 0 none, 1 Touch ID, 2 Face ID, or any raw value
    std::atomic<AuthAnswer> authAnswer{AuthAnswer::Success};
    bool reduceTransparency = false;
    // URL schemes of the apps installed besides the system's own (http, https and
    // the settings app always open).
    std::vector<std::string> installedSchemes;

    // True when the system version is at least major.minor.patch.
    bool systemAtLeast(int major, int minor = 0, int patch = 0) const;
    // True when an address with this scheme opens an installed app.
    bool canOpenScheme(const std::string& scheme) const;
    // Points per screen pixel: 3 on the phone, 2 on the pad.
    double screenScale() const { return idiom == Idiom::Phone ? 3 : 2; }
    // Sets a field by its name from text; false when the field or value is unknown.
    bool set(const std::string& field, const std::string& value, std::string* error = nullptr);
    // Each field by the name `set` takes (and `apps`, the installed schemes), with its
    // current value and its choices ("light|dark").
    struct Field {
        std::string name, value, choices;
    };
    std::vector<Field> fields() const;
    // The name `set` takes for an owner's answer ("cancel").
    static std::string nameOf(AuthAnswer answer);
    // Back to the defaults (tests).
    void reset();
};

// The screens' system-version test, as `@available(iOS major.minor.patch, *)`
// is on a device: is the device's system at least that version.
inline bool systemVersionAtLeast(int major, int minor = 0, int patch = 0) {
    return Device::shared().systemAtLeast(major, minor, patch);
}

}  // namespace platform
