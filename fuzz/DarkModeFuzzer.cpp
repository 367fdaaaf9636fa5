// Arbitrary bytes as the host's shared preferences file, through the
// dark-mode step exactly as it runs at start-up. Besides not crashing, the
// step must leave a file it cannot read as a dictionary byte for byte as it
// was, and must turn one it can read into one that still reads.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "hooks/StartupSteps.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/PropertyList.h"

namespace {

namespace fs = std::filesystem;

fs::path& dataRoot() {
    static fs::path root;
    return root;
}

fs::path preferencesFile() {
    return platform::Containers::shared().group / "Library" / "Preferences" / "group.com.facebook.Facebook.plist";
}

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

NSDictionary* asDictionary(id object) { return objc::as<NSDictionary>(object); }

// The keys of the start-up configuration, in order; the step adds and drops none.
std::vector<std::string> configurationKeys(id root) {
    std::vector<std::string> keys;
    if (auto* configs = asDictionary(asDictionary(root)->find("FBMobileConfigStartupConfigs")))
        for (auto& entry : configs->entries) keys.push_back(entry.first);
    return keys;
}

void removeDataRoot() {
    std::error_code ec;
    fs::remove_all(dataRoot(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // scripts/fuzz.sh gives a folder it removes afterwards (libFuzzer ends without running atexit
    // handlers); otherwise one on a memory file system when there is one, since the step flushes
    // every file it writes.
    if (const char* given = std::getenv("VORL_FUZZ_DATA"); given && *given) {
        dataRoot() = given;
    } else {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        dataRoot() = base / ("vorl-fuzz-darkmode-" + std::to_string(getpid()));
        std::atexit(&removeDataRoot);
    }
    platform::Containers::shared().configure(dataRoot(), dataRoot() / "Facebook.app");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(preferencesFile(), std::ios::binary | std::ios::trunc);
        out << input;
    }
    DarkModeOverride::run();
    std::string output = readWhole(preferencesFile());
    objc::ObjectRef before = platform::plist::parse(input, true);
    if (!asDictionary(before)) {
        if (output != input) std::abort();  // an unreadable file is left alone
        return 0;
    }
    objc::ObjectRef after = platform::plist::parse(output, true);
    if (!asDictionary(after)) std::abort();  // a readable one stays readable
    if (configurationKeys(after) != configurationKeys(before)) std::abort();
    return 0;
}
