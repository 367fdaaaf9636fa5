/*
 * Implements the app-lock fixture's helpers on the simulated runtime: the lock's switch is the
 * "enableSecurity" key in the standard user defaults, the top screen comes from the host's TopVC
 * class, a cover is any SecurityViewController, and waiting moves the main queue's virtual clock.
 * The tests combine them as switch, operation, wait, then count covers.
 */
#include "AppLockTestSupport.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/Presentation.h"

namespace {
objc::ObjectRef standardDefaults() {
    return objc::send<objc::ObjectRef>(objc::requireClass("NSUserDefaults"), SEL_("standardUserDefaults"));
}
}  // namespace

void AppLockTest::SetUp() {
    LibraryFixture::SetUp();
    setAppLock(true);
}

void AppLockTest::setAppLock(bool on) {
    objc::send(standardDefaults(), SEL_("setBool:forKey:"), on, objc::str("enableSecurity"));
}

bool AppLockTest::appLockOn() {
    return objc::send<bool>(standardDefaults(), SEL_("boolForKey:"), objc::str("enableSecurity"));
}

objc::ObjectRef AppLockTest::top() {
    return objc::send<objc::ObjectRef>(objc::send<objc::ObjectRef>(objc::requireClass("TopVC"), SEL_("new")),
                                       SEL_("getTopVC"));
}

// A nil controller counts as no cover, so a missing top screen needs no separate check.
bool AppLockTest::isCover(id vc) {
    return vc && objc::send<bool>(vc, SEL_("isKindOfClass:"), objc::requireClass("SecurityViewController"));
}

// Follows each window's presentation chain from its root through every presented controller, so
// covers stacked in one window and covers in separate windows are all counted.
int AppLockTest::coversShown() {
    int covers = 0;
    for (auto& shown : UIApplication::shared().windows)
        for (UIViewController* vc = shown->rootViewController.get(); vc; vc = uikit::presentedViewController(vc))
            covers += isCover(vc);
    return covers;
}

void AppLockTest::wait(double seconds) {
    auto& queue = platform::MainQueue::shared();
    // Advancing first lets work that is due by then fire; settling afterwards takes in the replies
    // that work causes on other threads.
    queue.advance(seconds);
    queue.settle();
}
