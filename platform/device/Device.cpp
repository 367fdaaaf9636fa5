#include "Device.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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
    reduceTransparency = false;
    installedSchemes.clear();
}

namespace {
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
    if (field == "idiom") {
        if (value == "phone") idiom = Idiom::Phone;
        else if (value == "pad") idiom = Idiom::Pad;
        else return fail("idiom is phone or pad");
        return true;
    }
    if (field == "photos") {
        if (value == "notDetermined") photoAuthorization = PhotoAuthorization::NotDetermined;
        else if (value == "restricted") photoAuthorization = PhotoAuthorization::Restricted;
        else if (value == "denied") photoAuthorization = PhotoAuthorization::Denied;
        else if (value == "authorized") photoAuthorization = PhotoAuthorization::Authorized;
        else return fail("photos is notDetermined, restricted, denied or authorized");
        return true;
    }
    if (field == "photos-answer") {
        if (value == "allow") photoAnswerAllow = true;
        else if (value == "deny") photoAnswerAllow = false;
        else return fail("photos-answer is allow or deny");
        return true;
    }
    if (field == "appearance") {
        if (value == "light") appearance = Appearance::Light;
        else if (value == "dark") appearance = Appearance::Dark;
        else return fail("appearance is light or dark");
        return true;
    }
    if (field == "reduce-transparency") {
        if (value == "on") reduceTransparency = true;
        else if (value == "off") reduceTransparency = false;
        else return fail("reduce-transparency is on or off");
        return true;
    }
    return fail("unknown device field '" + field + "'");
}

}  // namespace platform
