/*
 * Reads the dark-mode flags from the app group's preferences file at launch. load finds the file
 * through the shared containers. When the file is missing it writes the fresh-install dictionary
 * there, and otherwise it parses the file. readFrom then walks the startup configs dictionary and
 * keeps each key with the dark-mode prefix as a name and boolean pair.
 */
#include "StartupConfiguration.h"

#include "platform/foundation/Containers.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"

namespace host {

namespace {

constexpr const char* kStartupConfigs = "FBMobileConfigStartupConfigs";
constexpr const char* kDarkModePrefix = "ios_darkmode_";

// Each config entry is a dictionary holding the value under "v" and its fetch time under "t".
objc::Ref<NSMutableDictionary> entry(objc::ObjectRef flag, long timestamp) {
    auto e = NSMutableDictionary::make();
    e->set("v", flag);
    e->set("t", NSNumber::make(timestamp));
    return e;
}

// What a fresh install writes: dark mode off, a few other flags and settings.
objc::Ref<NSMutableDictionary> freshInstallConfiguration() {
    // One fixed fetch time is shared by every entry and by the root's last fetch time.
    constexpr long kFetched = 1700000000;
    auto configs = NSMutableDictionary::make();
    configs->set("ios_darkmode_enabled", entry(NSNumber::make(false), kFetched));
    configs->set("ios_darkmode_follow_system", entry(NSNumber::make(false), kFetched));
    configs->set("ios_darkmode_settings_entry", entry(NSNumber::make(false), kFetched));
    configs->set("ios_feed_autoplay_videos", entry(NSNumber::make(true), kFetched));
    configs->set("ios_stories_prefetch_count", entry(NSNumber::make(3L), kFetched));
    auto root = NSMutableDictionary::make();
    root->set(kStartupConfigs, configs);
    root->set("FBMobileConfigLastFetchTime", NSNumber::make(kFetched));
    root->set("FBAppVersion", objc::str("312.0"));
    return root;
}

StartupConfiguration readFrom(id root) {
    StartupConfiguration config;
    // root must be a dictionary, which load ensures; a missing or non-dictionary startup configs
    // entry yields no flags.
    auto* configs = objc::as<NSDictionary>(objc::as<NSDictionary>(root)->find(kStartupConfigs));
    if (!configs) return config;
    for (auto& [key, value] : configs->entries) {
        if (!key.starts_with(kDarkModePrefix)) continue;
        auto* e = objc::as<NSDictionary>(value.get());
        auto* flag = e ? objc::as<NSNumber>(e->find("v")) : nullptr;
        // A flag whose entry is not a dictionary, or whose "v" is missing or not a number, is kept
        // as off rather than skipped. For example, "ios_darkmode_enabled": "x" gives
        // (ios_darkmode_enabled, false).
        config.darkModeFlags.emplace_back(key, flag && flag->boolValue());
    }
    return config;
}

}  // namespace

std::filesystem::path StartupConfiguration::file() {
    // The app group's preferences file is named after the group.
    auto& containers = platform::Containers::shared();
    // No group container gives an empty path, and load then uses the defaults without touching the
    // disk.
    if (containers.group.empty()) return {};
    return containers.group / "Library" / "Preferences" / (containers.appGroup + ".plist");
}

StartupConfiguration StartupConfiguration::load() {
    std::filesystem::path path = file();
    if (path.empty()) return readFrom(freshInstallConfiguration());
    platform::stored::Status status{};
    objc::ObjectRef root = platform::plist::readFile(path, false, nullptr, &status);
    // Only a missing file is replaced. The folders are made first, and the defaults are read from
    // memory, not back from the file just written.
    if (status == platform::stored::Status::Missing) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        auto fresh = freshInstallConfiguration();
        platform::plist::writeFile(path, fresh, platform::plist::Format::Binary);
        return readFrom(fresh);
    }
    // Unreadable, or not a dictionary: left as it is.
    return readFrom(objc::as<NSDictionary>(root) ? root : objc::ObjectRef(freshInstallConfiguration()));
}

StartupConfiguration& StartupConfiguration::current() {
    // Held on the heap and never deleted, so the value read at launch stays reachable until exit.
    static auto* config = new StartupConfiguration;
    return *config;
}

}  // namespace host
