#include "Device.h"

#include <cstdio>

namespace platform {

Device& Device::shared() {
    static auto* device = new Device;
    return *device;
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
    return fail("unknown device field '" + field + "'");
}

}  // namespace platform
