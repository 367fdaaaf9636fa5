#include "Device.h"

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
}

bool Device::systemAtLeast(int major, int minor) const {
    int have[2] = {0, 0};
    std::sscanf(systemVersion.c_str(), "%d.%d", &have[0], &have[1]);
    return have[0] != major ? have[0] > major : have[1] >= minor;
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
    return fail("unknown device field '" + field + "'");
}

}  // namespace platform
