// Arbitrary bytes as the host's shared preferences file, through the
// dark-mode step exactly as it runs at start-up. Besides not crashing, the
// step must leave a file it cannot read as a dictionary byte for byte as it
// was, and must turn one it can read into one that still reads and that
// holds exactly what was read with the dark-mode flags on (written in the
// format it was read in). A binary file may come back switched where its
// flags lie rather than written whole: it must then read as the whole
// rewrite would.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "hooks/StartupSteps.h"
#include "FuzzDataRoot.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/SwitchedFlags.h"

namespace {

namespace fs = std::filesystem;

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpDataRoot("darkmode");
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
    platform::plist::Format format{};
    objc::ObjectRef before = platform::plist::parse(input, true, &format);
    if (!asDictionary(before)) {
        if (output != input) std::abort();  // an unreadable file is left alone
        return 0;
    }
    std::vector<std::string> keys = configurationKeys(before);
    switchOnFlags(before);
    auto expected = platform::plist::serialize(before, format);
    if (!expected) {
        if (output != input) std::abort();  // a tree that cannot be written back leaves the file
        return 0;
    }
    objc::ObjectRef after = platform::plist::parse(output, true);
    if (!asDictionary(after)) std::abort();  // a readable one stays readable
    if (output != *expected) {
        // Switched in place: every other value as it was read, in the same format.
        if (format != platform::plist::Format::Binary) std::abort();
        if (platform::plist::serialize(after, format) != *expected) std::abort();
    }
    if (configurationKeys(after) != keys) std::abort();
    return 0;
}
