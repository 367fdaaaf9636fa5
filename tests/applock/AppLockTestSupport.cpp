#include "AppLockTestSupport.h"

#include <dlfcn.h>

#include <random>

#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/Presentation.h"

namespace {
void loadLibraryOnce() {
    static void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(library, nullptr) << dlerror();
}

objc::ObjectRef standardDefaults() {
    return objc::send<objc::ObjectRef>(objc::requireClass("NSUserDefaults"), SEL_("standardUserDefaults"));
}
}  // namespace

void AppLockTest::SetUp() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("vorl-applock-" + std::to_string(rd()));
    platform::Containers::shared().configure(root_, VORL_BINARY_DIR "/Facebook.app");
    NSUserDefaults::resetStandard();
    platform::MainQueue::shared().reset();
    UIApplication::reset();
    platform::Device::shared().reset();
    loadLibraryOnce();
    setAppLock(true);
    transcriptStart_ = platform::Transcript::shared().size();
}

void AppLockTest::TearDown() {
    platform::MainQueue::shared().settle();
    UIApplication::reset();
    window = nullptr;
    platform::MainQueue::shared().reset();
    platform::Device::shared().reset();
    NSUserDefaults::resetStandard();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void AppLockTest::setAppLock(bool on) {
    objc::send(standardDefaults(), SEL_("setBool:forKey:"), on, objc::str("enableSecurity"));
}

bool AppLockTest::appLockOn() { return objc::send<bool>(standardDefaults(), SEL_("boolForKey:"), objc::str("enableSecurity")); }

objc::ObjectRef AppLockTest::showRoot() {
    objc::ObjectRef feed = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(feed, SEL_("setTitle:"), objc::str("Feed"));
    window = objc::make<UIWindow>(UIWindow::cls());
    objc::send(window, SEL_("setRootViewController:"), feed);
    objc::send(window, SEL_("makeKeyAndVisible"));
    return feed;
}

objc::ObjectRef AppLockTest::top() {
    return objc::send<objc::ObjectRef>(objc::send<objc::ObjectRef>(objc::requireClass("TopVC"), SEL_("new")),
                                       SEL_("getTopVC"));
}

bool AppLockTest::isCover(id vc) {
    return vc && objc::send<bool>(vc, SEL_("isKindOfClass:"), objc::requireClass("SecurityViewController"));
}

int AppLockTest::coversShown() {
    auto& app = UIApplication::shared();
    if (!app.keyWindow || !app.keyWindow->rootViewController) return 0;
    int covers = 0;
    for (UIViewController* vc = app.keyWindow->rootViewController.get(); vc; vc = uikit::presentedViewController(vc))
        covers += isCover(vc);
    return covers;
}

void AppLockTest::wait(double seconds) {
    auto& queue = platform::MainQueue::shared();
    queue.advance(seconds);
    queue.settle();
}

std::vector<std::string> AppLockTest::transcript() const {
    return platform::Transcript::shared().since(transcriptStart_);
}

std::size_t AppLockTest::count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& line : transcript())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}
