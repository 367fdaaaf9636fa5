#include "Device.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace platform {

Device& Device::shared() {
    static auto* device = new Device;
    return *device;
}

void Device::reset() {
    systemVersion = "16.0";
    idiom = Idiom::Phone;
    photoAuthorization = PhotoAuthorization::NotDetermined;
    photoAnswerAllow = true;
    appearance = Appearance::Light;
    passcodeSet = true;
    biometryType = 2;
    authAnswer = AuthAnswer::Success;
    reduceTransparency = false;
    installedSchemes.clear();
}

namespace {
// Sets `target` to the choice that `value` names; false when it names none.
template <class T, class Target>
bool assignNamed(Target& target, const std::string& value,
                 std::initializer_list<std::pair<std::string_view, T>> choices) {
    for (const auto& [name, choice] : choices) {
        if (value != name) continue;
        target = choice;
        return true;
    }
    return false;
}

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

bool Device::canOpenScheme(const std::string& scheme) const {
    std::string s = lowercase(scheme);
    if (s == "http" || s == "https" || s == "app-settings") return true;
    return std::any_of(installedSchemes.begin(), installedSchemes.end(),
                       [&](const std::string& installed) { return lowercase(installed) == s; });
}

bool Device::systemAtLeast(int major, int minor, int patch) const {
    int have[3] = {0, 0, 0};
    std::sscanf(systemVersion.c_str(), "%d.%d.%d", &have[0], &have[1], &have[2]);
    if (have[0] != major) return have[0] > major;
    return have[1] != minor ? have[1] > minor : have[2] >= patch;
}

bool Device::set(const std::string& field, const std::string& value, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (field == "system" || field == "systemVersion") {
        int major = 0;
        if (std::sscanf(value.c_str(), "%d", &major) != 1 || major <= 0) return fail("a system version looks like 16.0");
        systemVersion = value;
        return true;
    }
    if (field == "idiom")
        return assignNamed<Idiom>(idiom, value, {{"phone", Idiom::Phone}, {"pad", Idiom::Pad}}) ||
               fail("idiom is phone or pad");
    if (field == "photos")
        return assignNamed<PhotoAuthorization>(photoAuthorization, value,
                                               {{"notDetermined", PhotoAuthorization::NotDetermined},
                                                {"restricted", PhotoAuthorization::Restricted},
                                                {"denied", PhotoAuthorization::Denied},
                                                {"authorized", PhotoAuthorization::Authorized}}) ||
               fail("photos is notDetermined, restricted, denied or authorized");
    if (field == "photos-answer")
        return assignNamed<bool>(photoAnswerAllow, value, {{"allow", true}, {"deny", false}}) ||
               fail("photos-answer is allow or deny");
    if (field == "appearance")
        return assignNamed<Appearance>(appearance, value, {{"light", Appearance::Light}, {"dark", Appearance::Dark}}) ||
               fail("appearance is light or dark");
    if (field == "reduce-transparency")
        return assignNamed<bool>(reduceTransparency, value, {{"on", true}, {"off", false}}) ||
               fail("reduce-transparency is on or off");
    if (field == "passcode")
        return assignNamed<bool>(passcodeSet, value, {{"on", true}, {"off", false}}) || fail("passcode is on or off");
    if (field == "biometry") {
        if (assignNamed<long>(biometryType, value, {{"none", 0}, {"touch", 1}, {"face", 2}})) return true;
        long raw = 0;
        char rest = 0;
        if (std::sscanf(value.c_str(), "%ld%c", &raw, &rest) != 1) return fail("biometry is none, touch, face or a number");
        biometryType = raw;
        return true;
    }
    if (field == "auth-answer")
        return assignNamed<AuthAnswer>(authAnswer, value,
                                       {{"success", AuthAnswer::Success},
                                        {"failed", AuthAnswer::Failed},
                                        {"cancel", AuthAnswer::Cancel},
                                        {"fallback", AuthAnswer::Fallback},
                                        {"system-cancel", AuthAnswer::SystemCancel},
                                        {"passcode-not-set", AuthAnswer::PasscodeNotSet},
                                        {"not-available", AuthAnswer::NotAvailable},
                                        {"not-enrolled", AuthAnswer::NotEnrolled},
                                        {"lockout", AuthAnswer::Lockout},
                                        {"app-cancel", AuthAnswer::AppCancel},
                                        {"invalid-context", AuthAnswer::InvalidContext},
                                        {"no-error", AuthAnswer::NoError},
                                        {"other-domain", AuthAnswer::OtherDomain}}) ||
               fail("auth-answer is success, failed, cancel, fallback, system-cancel, passcode-not-set, "
                    "not-available, not-enrolled, lockout, app-cancel, invalid-context, no-error or other-domain");
    return fail("unknown device field '" + field + "'");
}

}  // namespace platform
