/*
 * Produces a binary property list of start-up config entries, gives its path under a data root,
 * and writes bytes there. The benchmarks build the bytes once and rewrite the file before each
 * launch.
 */
#include "LargeStartupConfiguration.h"

#include <fstream>

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"

std::string largeStartupConfiguration(std::size_t entries) {
    auto configs = NSMutableDictionary::make();
    for (std::size_t i = 0; i < entries; ++i) {
        auto entry = NSMutableDictionary::make();
        entry->set("v",
                   i % 10 == 0 ? objc::ObjectRef(NSNumber::make(false)) : objc::ObjectRef(NSNumber::make(long(i))));
        // Timestamps rise by one per entry from a fixed base.
        entry->set("t", NSNumber::make(1700000000L + long(i)));
        std::string key = (i % 10 == 0 ? "ios_darkmode_flag_" : "ios_feature_param_") + std::to_string(i);
        configs->set(key, entry);
    }
    auto root = NSMutableDictionary::make();
    root->set("FBMobileConfigStartupConfigs", configs);
    root->set("FBAppVersion", objc::str("312.0"));
    return *platform::plist::serialize(root, platform::plist::Format::Binary);
}

std::filesystem::path startupConfigurationPath(const std::filesystem::path& dataRoot) {
    return dataRoot / "Containers" / "Shared" / "AppGroup" / "group.com.facebook.Facebook" / "Library" / "Preferences" /
           "group.com.facebook.Facebook.plist";
}

void writeWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
