// Switches on every dark-mode flag of the host's start-up configuration, in
// the shared preferences file of its app group, at every start. The file is
// written back whole and atomically, in the format it was read in; a missing
// container or file, or one that is not a property-list dictionary, is left
// alone. Entries of an unexpected type are skipped: nothing here may stop the
// host's start-up.

#include <optional>

#include "HookInstaller.h"
#include "StartupSteps.h"
#include "platform/foundation/NSString.h"

namespace {

using objc::ObjectRef;
using objc::send;

constexpr const char* kAppGroup = "group.com.facebook.Facebook";
constexpr const char* kPreferencesFile = "/Library/Preferences/group.com.facebook.Facebook.plist";
constexpr const char* kStartupConfigs = "FBMobileConfigStartupConfigs";
constexpr const char* kDarkModePrefix = "ios_darkmode_";
constexpr const char* kFlag = "v";

// The container's path followed by the file's, which brings its own separator.
ObjectRef preferencesPath() {
    ObjectRef manager = send<ObjectRef>(objc_getClass("NSFileManager"), SEL_("defaultManager"));
    ObjectRef container =
        send<ObjectRef>(manager, SEL_("containerURLForSecurityApplicationGroupIdentifier:"), objc::str(kAppGroup));
    if (!container) return nullptr;
    ObjectRef folder = send<ObjectRef>(container, SEL_("path"));
    return send<ObjectRef>(folder, SEL_("stringByAppendingString:"), objc::str(kPreferencesFile));
}

// The flag as a bool; absent reads as off. Nothing for a value that is
// neither a number nor a text.
std::optional<bool> flagOf(id entry) {
    ObjectRef value = send<ObjectRef>(entry, SEL_("objectForKey:"), objc::str(kFlag));
    if (!value) return false;
    if (!vorl::isKindOf(value, "NSNumber") && !vorl::isKindOf(value, "NSString")) return std::nullopt;
    return send<bool>(value, SEL_("boolValue"));
}

// Changes the entries in place; the configuration gains and loses no keys.
void switchOnDarkModeFlags(id configs) {
    ObjectRef keys = send<ObjectRef>(configs, SEL_("allKeys"));
    ObjectRef prefix = objc::str(kDarkModePrefix);
    auto count = send<unsigned long>(keys, SEL_("count"));
    for (unsigned long i = 0; i < count; ++i) {
        ObjectRef key = send<ObjectRef>(keys, SEL_("objectAtIndex:"), i);
        if (!send<bool>(key, SEL_("hasPrefix:"), prefix)) continue;
        ObjectRef entry = send<ObjectRef>(configs, SEL_("objectForKey:"), key);
        if (!vorl::isKindOf(entry, "NSMutableDictionary")) continue;
        std::optional<bool> flag = flagOf(entry);
        if (!flag || *flag) continue;
        ObjectRef on = send<ObjectRef>(objc_getClass("NSNumber"), SEL_("numberWithBool:"), true);
        send(entry, SEL_("setObject:forKey:"), on, objc::str(kFlag));
    }
}

}  // namespace

void DarkModeOverride::run() {
    try {
        ObjectRef path = preferencesPath();
        if (!path) return;
        ObjectRef root =
            send<ObjectRef>(objc_getClass("NSMutableDictionary"), SEL_("dictionaryWithContentsOfFile:"), path);
        if (!root) return;
        ObjectRef configs = send<ObjectRef>(root, SEL_("objectForKey:"), objc::str(kStartupConfigs));
        if (vorl::isKindOf(configs, "NSMutableDictionary")) switchOnDarkModeFlags(configs);
        // Written back even when no flag changed; a failed write leaves the old file.
        send<bool>(root, SEL_("writeToFile:atomically:"), path, true);
    } catch (const std::exception&) {
        // Out of memory, or a platform that answers unlike this code expects: the host starts all the same.
    }
}

// The same step under a plain name, for code that loads the library itself
// and runs it again on another file (tests, benchmarks).
extern "C" void vorlDarkModeOverride() { DarkModeOverride::run(); }
