// The launch and background hooks hand over to the app lock after the host's
// own code has run. The lock's class operations are watched through hooks of
// their own, which record each call and go on to the lock.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIWindow.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TranscriptMark.h"

namespace {

void (*lockDisplayFirst)(id, SEL) = nullptr;
void (*lockDisplay)(id, SEL) = nullptr;
void watchDisplayFirst(id self, SEL cmd) {
    platform::Transcript::shared().add("lock: displayFirst");
    lockDisplayFirst(self, cmd);
}
void watchDisplay(id self, SEL cmd) {
    platform::Transcript::shared().add("lock: display");
    lockDisplay(self, cmd);
}

class LaunchHooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestProcess load;
        ASSERT_NE(dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
        Class lock = object_getClass(objc::requireClass("ConfigureSecurity"));
        MSHookMessageEx(lock, SEL_("displayFirst"), &watchDisplayFirst, &lockDisplayFirst);
        MSHookMessageEx(lock, SEL_("display"), &watchDisplay, &lockDisplay);
        ASSERT_NE(lockDisplayFirst, nullptr);
        ASSERT_NE(lockDisplay, nullptr);
    }

    std::vector<std::string> linesDuring(const std::function<void()>& action) {
        TranscriptMark mark;
        action();
        return mark.lines();
    }

    TestProcess process_;

    objc::ObjectRef coordinator = objc::makeObject(objc::requireClass("FBApplicationAnalyticsCoordinator"));
    void launch() { objc::send(coordinator, SEL_("logApplication:didFinishLaunchingWithOptions:"), nullptr, nullptr); }
    void background() { objc::send(coordinator, SEL_("_applicationDidEnterBackground")); }
};

TEST_F(LaunchHooks, EveryLaunchAndBackgroundEntryReachesTheLockAfterTheHost) {
    const std::vector<std::string> launched = {
        "host: -[FBApplicationAnalyticsCoordinator logApplication:didFinishLaunchingWithOptions:]",
        "lock: displayFirst"};
    const std::vector<std::string> backgrounded = {
        "host: -[FBApplicationAnalyticsCoordinator _applicationDidEnterBackground]", "lock: display"};

    EXPECT_EQ(linesDuring([&] { launch(); }), launched);
    EXPECT_EQ(linesDuring([&] { launch(); }), launched) << "a launch logged twice hands over twice";
    EXPECT_EQ(linesDuring([&] { background(); }), backgrounded);
    EXPECT_EQ(linesDuring([&] { background(); }), backgrounded);
}

// The hand-over reaches the lock itself: with its switch on, a cover goes up
// once the lock's delay has passed; with it off, nothing does.
TEST_F(LaunchHooks, TheLockItselfDecidesWhetherACoverGoesUp) {
    objc::ObjectRef feed = objc::makeObject(objc::requireClass("UIViewController"));
    auto window = objc::make<UIWindow>(UIWindow::cls());
    objc::send(window, SEL_("setRootViewController:"), feed);
    objc::send(window, SEL_("makeKeyAndVisible"));
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        objc::ObjectRef defaults =
            objc::send<objc::ObjectRef>(objc::requireClass("NSUserDefaults"), SEL_("standardUserDefaults"));
        objc::send(defaults, SEL_("setBool:forKey:"), on, objc::str("enableSecurity"));
        std::vector<std::string> lines = linesDuring([&] {
            launch();
            platform::MainQueue::shared().advance(0.45);
        });
        auto presented = std::count(lines.begin(), lines.end(), "screen: presented SecurityViewController on UIViewController");
        EXPECT_EQ(presented, on ? 1 : 0);
    }
}

}  // namespace
