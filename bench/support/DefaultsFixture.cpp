/*
 * Builds standard user defaults in a per-process temporary folder, and rebuilds them only when the
 * key count, switch key or switch state change. Each rebuild resets the shared defaults, empties
 * the folder, points the containers at it, stores the keys and syncs them to disk.
 */
#include "DefaultsFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "platform/foundation/Containers.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

namespace fs = std::filesystem;

namespace {
// Never destroyed: the exit handler that removes the folder runs after the
// static destructors of everything made since it was registered.
const fs::path& benchRoot() {
    static const fs::path* root = [] {
        auto* path = new fs::path(fs::temp_directory_path() / ("vorl-bench-defaults-" + std::to_string(getpid())));
        std::atexit([] {
            NSUserDefaults::resetStandard();  // its pending write would make the folder again
            std::error_code ignored;
            fs::remove_all(benchRoot(), ignored);
        });
        return path;
    }();
    return *root;
}
}  // namespace

void prepareDefaults(int keys, const char* switchKey, int switchState) {
    // Starts with -1 keys, so a first request for zero or more keys always builds.
    static std::tuple<int, std::string, int> current{-1, "", 0};
    std::tuple<int, std::string, int> wanted{keys, switchKey, switchState};
    if (current == wanted) return;
    current = wanted;

    NSUserDefaults::resetStandard();
    fs::remove_all(benchRoot());
    platform::Containers::shared().configure(benchRoot(), VORL_BINARY_DIR "/Facebook.app");
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    // Even-numbered keys are stored true and odd ones false, e.g. hostSetting0 true and
    // hostSetting1 false.
    for (int i = 0; i < keys; ++i)
        objc::send(defaults, SEL_("setBool:forKey:"), i % 2 == 0, objc::str("hostSetting" + std::to_string(i)));
    // A negative state leaves the switch key absent; 1 stores true and any other non-negative
    // value stores false.
    if (switchState >= 0) objc::send(defaults, SEL_("setBool:forKey:"), switchState == 1, objc::str(switchKey));
    objc::send<bool>(defaults, SEL_("synchronize"));
}
