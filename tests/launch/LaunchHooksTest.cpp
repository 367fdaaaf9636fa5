// The launch and background hooks hand over to the app lock after the host's
// own code has run. A stand-in app lock records what it receives.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Containers.h"
#include "platform/foundation/Transcript.h"

namespace {

void displayFirst(id, SEL) { platform::Transcript::shared().add("lock: displayFirst"); }
void display(id, SEL) { platform::Transcript::shared().add("lock: display"); }

class LaunchHooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto root = std::filesystem::temp_directory_path() / "vorl-launch-hooks-test";
        platform::Containers::shared().configure(root, VORL_BINARY_DIR "/Facebook.app");
        objc::ClassBuilder("ConfigureSecurity", "NSObject")
            .classMethod("displayFirst", &displayFirst)
            .classMethod("display", &display)
            .build();
        ASSERT_NE(dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    }

    std::vector<std::string> linesDuring(const std::function<void()>& action) {
        std::size_t from = platform::Transcript::shared().size();
        action();
        return platform::Transcript::shared().since(from);
    }
};

TEST_F(LaunchHooks, EveryLaunchAndBackgroundEntryReachesTheLockAfterTheHost) {
    objc::ObjectRef coordinator = objc::makeObject(objc::requireClass("FBApplicationAnalyticsCoordinator"));
    auto launch = [&] {
        objc::send(coordinator, SEL_("logApplication:didFinishLaunchingWithOptions:"), nullptr, nullptr);
    };
    auto background = [&] { objc::send(coordinator, SEL_("_applicationDidEnterBackground")); };
    const std::vector<std::string> launched = {
        "host: -[FBApplicationAnalyticsCoordinator logApplication:didFinishLaunchingWithOptions:]",
        "lock: displayFirst"};
    const std::vector<std::string> backgrounded = {
        "host: -[FBApplicationAnalyticsCoordinator _applicationDidEnterBackground]", "lock: display"};

    EXPECT_EQ(linesDuring(launch), launched);
    EXPECT_EQ(linesDuring(launch), launched) << "a launch logged twice hands over twice";
    EXPECT_EQ(linesDuring(background), backgrounded);
    EXPECT_EQ(linesDuring(background), backgrounded);
}

// A class of the lock's name whose operations take other arguments: the
// hooks leave it alone, and the host's launch and background handling go on.
// Run in a fresh process, where no other lock class has been defined.
void displayFirstWithArgument(id, SEL, id) { platform::Transcript::shared().add("lock: displayFirst:"); }
long displayWithResult(id, SEL) { return 1; }

TEST(LaunchHooksWithAnotherLock, NothingIsThrownIntoTheHost) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto root = std::filesystem::temp_directory_path() / "vorl-launch-hooks-other-lock";
            platform::Containers::shared().configure(root, VORL_BINARY_DIR "/Facebook.app");
            objc::ClassBuilder("ConfigureSecurity", "NSObject")
                .classMethod("displayFirst", &displayFirstWithArgument)
                .classMethod("display", &displayWithResult)
                .build();
            if (!dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL)) std::_Exit(3);
            objc::ObjectRef coordinator = objc::makeObject(objc::requireClass("FBApplicationAnalyticsCoordinator"));
            objc::send(coordinator, SEL_("logApplication:didFinishLaunchingWithOptions:"), nullptr, nullptr);
            objc::send(coordinator, SEL_("_applicationDidEnterBackground"));
            for (const std::string& line : platform::Transcript::shared().since(0))
                std::fprintf(stderr, "%s\n", line.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "logApplication:didFinishLaunchingWithOptions:.*\n.*_applicationDidEnterBackground");
}

}  // namespace
