/*
 * Implements the simulated device's single shared instance, its reset to defaults, and its text
 * interface. Each settable field is paired with a table of names and values. set turns a name into
 * a value, fields turns the current value back into a name and lists the choices, and error
 * messages are built from the same tables. The version test parses the stored version text on
 * every call. The scheme test compares case-insensitively against three built-in schemes plus
 * installedSchemes.
 */
#include "Device.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace platform {

Device& Device::shared() {
    // Allocated once and never deleted, so the reference stays valid through static destruction.
    // C++11 makes initialisation of a function-local static thread-safe.
    static auto* device = new Device;
    return *device;
}

// Restores the same values as the member initialisers in Device.h. A new field needs its default
// in both places.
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

template <class T>
using Choices = std::initializer_list<std::pair<std::string_view, T>>;

// Sets `target` to the choice that `value` names; false when it names none.
template <class T, class Target>
bool assignNamed(Target& target, const std::string& value, Choices<T> choices) {
    // Matching is exact and case-sensitive, so "Dark" does not select dark. Target may differ from
    // T: for example, an std::atomic<long> is assigned a long.
    for (const auto& [name, choice] : choices) {
        if (value != name) continue;
        target = choice;
        return true;
    }
    return false;
}

// The name of `current` among `choices`.
template <class T>
std::string nameIn(T current, Choices<T> choices) {
    // Returns the first name whose value equals current, and "?" when none does. fields avoids "?"
    // for biometry by checking the range first.
    for (const auto& [name, choice] : choices)
        if (choice == current) return std::string(name);
    return "?";
}

// The names of `choices`, joined for a message: "a, b or c" (`last` "or"), or with `separator`.
template <class T>
std::string namesOf(Choices<T> choices, const char* separator, const char* last) {
    // Names a, b and c with ", " and " or " give "a, b or c". A single name gives just "a".
    std::string out;
    std::size_t i = 0;
    for (const auto& choice : choices) {
        // Nothing goes before the first name; last goes only before the final name.
        if (i) out += i + 1 == choices.size() ? last : separator;
        out += choice.first;
        ++i;
    }
    return out;
}

const Choices<Device::Idiom> kIdioms = {{"phone", Device::Idiom::Phone}, {"pad", Device::Idiom::Pad}};
const Choices<Device::PhotoAuthorization> kPhotoStatuses = {
    {"notDetermined", Device::PhotoAuthorization::NotDetermined},
    {"restricted", Device::PhotoAuthorization::Restricted},
    {"denied", Device::PhotoAuthorization::Denied},
    {"authorized", Device::PhotoAuthorization::Authorized}};
const Choices<bool> kPhotoAnswers = {{"allow", true}, {"deny", false}};
const Choices<Device::Appearance> kAppearances = {{"light", Device::Appearance::Light},
                                                  {"dark", Device::Appearance::Dark}};
const Choices<bool> kOnOff = {{"on", true}, {"off", false}};
// Only 0, 1 and 2 have names; set also accepts any other number for biometry.
const Choices<long> kBiometries = {{"none", 0}, {"touch", 1}, {"face", 2}};
const Choices<Device::AuthAnswer> kAuthAnswers = {{"success", Device::AuthAnswer::Success},
                                                  {"failed", Device::AuthAnswer::Failed},
                                                  {"cancel", Device::AuthAnswer::Cancel},
                                                  {"fallback", Device::AuthAnswer::Fallback},
                                                  {"system-cancel", Device::AuthAnswer::SystemCancel},
                                                  {"passcode-not-set", Device::AuthAnswer::PasscodeNotSet},
                                                  {"not-available", Device::AuthAnswer::NotAvailable},
                                                  {"not-enrolled", Device::AuthAnswer::NotEnrolled},
                                                  {"lockout", Device::AuthAnswer::Lockout},
                                                  {"app-cancel", Device::AuthAnswer::AppCancel},
                                                  {"invalid-context", Device::AuthAnswer::InvalidContext},
                                                  {"no-error", Device::AuthAnswer::NoError},
                                                  {"other-domain", Device::AuthAnswer::OtherDomain}};

// Each byte passes through unsigned char, so bytes above 127 never reach tolower as negative
// values.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

std::string Device::nameOf(AuthAnswer answer) { return nameIn(answer, kAuthAnswers); }

std::vector<Device::Field> Device::fields() const {
    std::string schemes;
    // Schemes are joined by single spaces, so {"a","b"} gives "a b". An empty list shows as "none"
    // below.
    for (const std::string& scheme : installedSchemes) schemes += (schemes.empty() ? "" : " ") + scheme;
    long biometry = biometryType;
    // A raw value outside 0 to 2 is shown as its number, so 7 gives "7".
    std::string biometryName =
        biometry >= 0 && biometry <= 2 ? nameIn(biometry, kBiometries) : std::to_string(biometry);
    return {
        {"system", systemVersion, "<version>"},
        {"idiom", nameIn(idiom, kIdioms), namesOf(kIdioms, "|", "|")},
        {"photos", nameIn(photoAuthorization.load(), kPhotoStatuses), namesOf(kPhotoStatuses, "|", "|")},
        {"photos-answer", nameIn(photoAnswerAllow.load(), kPhotoAnswers), namesOf(kPhotoAnswers, "|", "|")},
        {"appearance", nameIn(appearance, kAppearances), namesOf(kAppearances, "|", "|")},
        {"reduce-transparency", nameIn(reduceTransparency, kOnOff), namesOf(kOnOff, "|", "|")},
        {"passcode", nameIn(passcodeSet.load(), kOnOff), namesOf(kOnOff, "|", "|")},
        {"biometry", biometryName, namesOf(kBiometries, "|", "|") + "|<number>"},
        {"auth-answer", nameOf(authAnswer), namesOf(kAuthAnswers, "|", "|")},
        {"apps", schemes.empty() ? "none" : schemes, "<scheme>..."},
    };
}

bool Device::canOpenScheme(const std::string& scheme) const {
    std::string s = lowercase(scheme);
    // These three always open, whatever installedSchemes holds. Both sides are lowercased first,
    // so "HTTPS" matches.
    if (s == "http" || s == "https" || s == "app-settings") return true;
    return std::any_of(installedSchemes.begin(), installedSchemes.end(),
                       [&](const std::string& installed) { return lowercase(installed) == s; });
}

bool Device::systemAtLeast(int major, int minor, int patch) const {
    int have[3] = {0, 0, 0};
    // Parts that sscanf cannot read stay 0. "16" reads as 16.0.0, so systemAtLeast(16) is true and
    // systemAtLeast(16, 1) is false.
    std::sscanf(systemVersion.c_str(), "%d.%d.%d", &have[0], &have[1], &have[2]);
    // Major decides unless equal, then minor, then patch. Having 16.2.0, a test for (15, 9, 9) is
    // true because 16 > 15.
    if (have[0] != major) return have[0] > major;
    return have[1] != minor ? have[1] > minor : have[2] >= patch;
}

bool Device::set(const std::string& field, const std::string& value, std::string* error) {
    // error is optional; when it is null, failure only returns false.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (field == "system" || field == "systemVersion") {
        int major = 0;
        // Only a leading positive major number is checked, and the text is stored whole. "0.5",
        // "-1" and "abc" are rejected; "17.1beta" is kept as given.
        if (std::sscanf(value.c_str(), "%d", &major) != 1 || major <= 0)
            return fail("a system version looks like 16.0");
        systemVersion = value;
        return true;
    }
    if (field == "idiom")
        return assignNamed(idiom, value, kIdioms) || fail("idiom is " + namesOf(kIdioms, ", ", " or "));
    if (field == "photos")
        return assignNamed(photoAuthorization, value, kPhotoStatuses) ||
               fail("photos is " + namesOf(kPhotoStatuses, ", ", " or "));
    if (field == "photos-answer")
        return assignNamed(photoAnswerAllow, value, kPhotoAnswers) ||
               fail("photos-answer is " + namesOf(kPhotoAnswers, ", ", " or "));
    if (field == "appearance")
        return assignNamed(appearance, value, kAppearances) ||
               fail("appearance is " + namesOf(kAppearances, ", ", " or "));
    if (field == "reduce-transparency")
        return assignNamed(reduceTransparency, value, kOnOff) || fail("reduce-transparency is on or off");
    if (field == "passcode") return assignNamed(passcodeSet, value, kOnOff) || fail("passcode is on or off");
    if (field == "biometry") {
        // A name is tried first, then a whole-text integer. %ld%c converts exactly one item only
        // when nothing follows the number. "5" and " 5" are accepted; "5x" and "5 " convert two
        // items and are rejected; empty text gives EOF and is rejected.
        if (assignNamed(biometryType, value, kBiometries)) return true;
        long raw = 0;
        char rest = 0;
        if (std::sscanf(value.c_str(), "%ld%c", &raw, &rest) != 1)
            return fail("biometry is none, touch, face or a number");
        biometryType = raw;
        return true;
    }
    if (field == "auth-answer")
        return assignNamed(authAnswer, value, kAuthAnswers) ||
               fail("auth-answer is " + namesOf(kAuthAnswers, ", ", " or "));
    // Known names come from fields(), skipping apps, which set does not take. The alias
    // systemVersion is accepted but not listed.
    std::string known;
    for (const Field& f : fields())
        if (f.name != "apps") known += (known.empty() ? "" : ", ") + f.name;
    return fail("unknown device field '" + field + "' (known: " + known + ")");
}

}  // namespace platform
