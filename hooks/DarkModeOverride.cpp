// Switches on every dark-mode flag of the host's start-up configuration, in
// the shared preferences file of its app group, at every start. The file is
// written back whole and atomically, in the format it was read in: a binary
// list with its flags switched where they lie (the file is large and read at
// every start), anything else through the objects it holds. A missing
// container or file, or one that is not a property-list dictionary, is left
// alone. Entries of an unexpected type are skipped: nothing here may stop the
// host's start-up. Something other than a file in the file's place (a
// folder) is left alone too, with a console line.

#include <optional>

#include "common/HookInstaller.h"
#include "StartupSteps.h"
#include "platform/foundation/BinaryPlistPatch.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/StoredFile.h"
#include "platform/foundation/Transcript.h"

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

// Changes the entries in place, in one walk; the configuration gains and loses no keys.
void switchOnDarkModeFlags(id configs) {
    ObjectRef prefix = objc::str(kDarkModePrefix);
    ObjectRef flagKey = objc::str(kFlag);
    ObjectRef on = send<ObjectRef>(objc_getClass("NSNumber"), SEL_("numberWithBool:"), true);
    ObjectRef visit = objc::makeBlock<void(id, id, bool*)>([&](id key, id entry, bool*) {
        if (!send<bool>(key, SEL_("hasPrefix:"), prefix.get())) return;
        if (!vorl::isKindOf(entry, "NSMutableDictionary")) return;
        std::optional<bool> flag = flagOf(entry);
        if (!flag || *flag) return;
        send(entry, SEL_("setObject:forKey:"), on.get(), flagKey.get());
    });
    send(configs, SEL_("enumerateKeysAndObjectsUsingBlock:"), visit.get());
}

// The binary list's flags switched on in its own bytes, written back
// atomically (whether or not a flag changed); false when that cannot be done
// and the file is to go through the objects it holds.
bool switchedInPlace(id path) {
    std::string file = objc::textOf(path);
    platform::stored::Contents contents = platform::stored::read(file);
    if (contents.status != platform::stored::Status::Read) return false;
    if (!platform::plist::switchOnFlagsInPlace(contents.bytes, {kStartupConfigs, kDarkModePrefix, kFlag})) return false;
    platform::writeFileAtomically(file, contents.bytes);  // a failed write leaves the old file
    return true;
}

// When the file is there but cannot be read at all (not merely not a
// property list), says so; it is left as it is either way.
void reportUnreadable(id path) {
    ObjectRef manager = send<ObjectRef>(objc_getClass("NSFileManager"), SEL_("defaultManager"));
    if (!send<bool>(manager, SEL_("fileExistsAtPath:"), path)) return;
    if (send<ObjectRef>(objc_getClass("NSData"), SEL_("dataWithContentsOfFile:"), path)) return;
    platform::NSLog("Vorl: " + objc::textOf(path) + " could not be read; dark mode is left as it is");
}

}  // namespace

void DarkModeOverride::run() {
    try {
        ObjectRef path = preferencesPath();
        if (!path) return;
        if (switchedInPlace(path)) return;
        ObjectRef root =
            send<ObjectRef>(objc_getClass("NSMutableDictionary"), SEL_("dictionaryWithContentsOfFile:"), path);
        if (!root) return reportUnreadable(path);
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
