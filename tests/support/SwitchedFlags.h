#pragma once

// What switching the host's dark-mode flags on makes of a tree, done on the
// objects: the reference the in-place patch of a binary list is held to.

#include "platform/foundation/BinaryPlistPatch.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

inline constexpr platform::plist::FlagSwitch kDarkModeFlags{"FBMobileConfigStartupConfigs", "ios_darkmode_", "v"};

// Every "ios_darkmode_" entry of the configuration whose "v" reads as off (a
// number or a text) turned on; entries without "v" gain one.
inline void switchOnFlags(id root) {
    auto* dict = objc::as<NSDictionary>(root);
    auto* configs = dict ? objc::as<NSDictionary>(dict->find("FBMobileConfigStartupConfigs")) : nullptr;
    if (!configs) return;
    for (auto& [key, value] : configs->entries) {
        auto* entry = objc::as<NSDictionary>(value.get());
        if (!key.starts_with("ios_darkmode_") || !entry) continue;
        id flag = entry->find("v");
        if (flag && !objc::as<NSNumber>(flag) && !objc::as<NSString>(flag)) continue;
        if (!flag || !objc::send<bool>(flag, SEL_("boolValue"))) entry->set("v", NSNumber::make(true));
    }
}
