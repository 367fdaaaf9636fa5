// The library's start-up steps, watched from outside: the simulator loads the
// library into a fresh host process with the start-up trace on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/SimProcess.h"

namespace fs = std::filesystem;

namespace {

// The bundle the build lays out; the first test plays it as it is, and the second copies it before
// breaking parts of the copy.
const fs::path kBuiltBundle = fs::path(VORL_BINARY_DIR) / "Facebook.app";

// Passes the bundle to the simulator through the VORL_SIM_BUNDLE variable, in single quotes so
// that a path with spaces stays one word for the shell.
SimRun play(const std::string& scenario, const fs::path& bundle) {
    return playInSimulator(scenario, "VORL_SIM_BUNDLE='" + bundle.string() + "' ");
}

// Keeps the lines that start with `prefix`, with the prefix cut off, in the order the run printed
// them.
std::vector<std::string> withPrefix(const SimRun& run, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& line : run.lines)
        if (line.starts_with(prefix)) out.push_back(line.substr(prefix.size()));
    return out;
}

// The top-level steps in the order they must begin; the framework loader runs twice, so it appears
// twice.
const std::vector<std::string> kSteps = {
    "LaunchHooks",           "HostFrameworkLoader", "SettingsEntryHooks", "HostFrameworkLoader",
    "MessagingPrivacyHooks", "DarkModeOverride",    "NewsFeedHooks",      "StorySeenHooks",
    "AdBlockHooks",          "VideoSaveHooks",      "StorySaveHooks",     "StoryAutoAdvanceHooks",
    "LikeConfirmationHooks",
};

// The paths the loader is expected to open, in its order: for a name N, the path is
// bundle/Frameworks/N.framework/N.
std::vector<std::string> frameworkPaths(const fs::path& bundle) {
    std::vector<std::string> out;
    for (const char* name : {"FBBookmarksFramework", "FBMessagingFramework", "FBSharedFramework",
                             "FBStoriesViewerOptionalFramework", "FBSharedDynamicFramework", "FBWebRTCFramework"})
        out.push_back((bundle / "Frameworks" / (std::string(name) + ".framework") / name).string());
    return out;
}

TEST(StartupSequence, StepsRunInOrderAndLoadTheFrameworksFromTheBundle) {
    SimRun run = play("trace startup\nlaunch\n", kBuiltBundle);
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> steps = withPrefix(run, "startup: ");
    // Nested trace lines keep two spaces after the prefix, so "startup:   dlopen /x" becomes "
    // dlopen /x" and is dropped, which leaves only step names.
    std::erase_if(steps, [](auto& s) { return s.starts_with("  "); });
    EXPECT_EQ(steps, kSteps);
    EXPECT_EQ(withPrefix(run, "startup:   dlopen "), frameworkPaths(kBuiltBundle));
}

TEST(StartupSequence, AFrameworkThatDoesNotLoadOnlyLosesItsClasses) {
    std::random_device rd;
    // A random directory name keeps repeated or parallel runs from sharing one copy.
    fs::path bundle = fs::temp_directory_path() / ("vorl-bundle-" + std::to_string(rd())) / "Facebook.app";
    fs::create_directories(bundle.parent_path());
    fs::copy(kBuiltBundle, bundle, fs::copy_options::recursive);
    fs::remove_all(bundle / "Frameworks" / "FBBookmarksFramework.framework");
    // The shared framework is the one the simulator itself was linked with, as on a device.
    fs::remove_all(bundle / "Frameworks" / "FBSharedFramework.framework");
    fs::create_directory_symlink(kBuiltBundle / "Frameworks" / "FBSharedFramework.framework",
                                 bundle / "Frameworks" / "FBSharedFramework.framework");
    // A file that is there but is no library fails to load as well.
    std::FILE* broken = std::fopen((bundle / "Frameworks/FBWebRTCFramework.framework/FBWebRTCFramework").c_str(), "w");
    std::fputs("not a library", broken);
    std::fclose(broken);

    // The scenario's fifth line calls a class of the removed bookmarks framework, so the run fails
    // there, while the messaging framework's class still answers on lines three and four.
    SimRun run = play(
        "trace startup\nlaunch\n"
        "call FBMessagingFrameworkInfo class\nexpect result FBMessagingFrameworkInfo\n"
        "call FBBookmarksViewController class\n",
        bundle);
    // The copy is removed as soon as the simulator has finished, before any check.
    fs::remove_all(bundle.parent_path());

    std::vector<std::string> steps = withPrefix(run, "startup: ");
    std::erase_if(steps, [](auto& s) { return s.starts_with("  "); });
    EXPECT_EQ(steps, kSteps) << "every later step still runs";
    EXPECT_EQ(withPrefix(run, "startup:   dlopen "), frameworkPaths(bundle)) << "every path is still tried";
    EXPECT_EQ(run.status, 2) << "the missing framework's class is unknown";
    bool namedLine = false;
    // Some line must name the failing scenario line, as in ".../scenario.vorl:5: ...".
    for (auto& line : run.lines) namedLine = namedLine || line.find("/scenario.vorl:5: ") != std::string::npos;
    EXPECT_TRUE(namedLine);
}

}  // namespace
