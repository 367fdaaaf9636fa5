#pragma once

// The folder a fuzz target keeps the app's containers in. scripts/fuzz.sh gives
// one in VORL_FUZZ_DATA and removes it afterwards (libFuzzer ends without running
// atexit handlers); otherwise one on a memory file system when there is one,
// since the code under test flushes every file it writes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Containers.h"

namespace fuzz {

inline std::filesystem::path& dataRoot() {
    static std::filesystem::path root;
    return root;
}

inline void setUpDataRoot(const std::string& target) {
    namespace fs = std::filesystem;
    if (const char* given = std::getenv("VORL_FUZZ_DATA"); given && *given) {
        dataRoot() = given;
    } else {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        dataRoot() = base / ("vorl-fuzz-" + target + "-" + std::to_string(getpid()));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dataRoot(), ec);
        });
    }
    fs::path bundle = dataRoot() / "Facebook.app";
    fs::create_directories(bundle);
    fs::copy_file(VORL_HOST_INFO_PLIST, bundle / "Info.plist", fs::copy_options::overwrite_existing);
    platform::Containers::shared().configure(dataRoot(), bundle);
}

}  // namespace fuzz
