#include "HooksTestSupport.h"

#include <dlfcn.h>

#include <random>

#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"

namespace {
void loadLibraryOnce() {
    static void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(library, nullptr) << dlerror();
}
}  // namespace

void HooksTest::SetUp() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("vorl-hooks-" + std::to_string(rd()));
    platform::Containers::shared().configure(root_, VORL_BINARY_DIR "/Facebook.app");
    NSUserDefaults::resetStandard();
    platform::MainQueue::shared().reset();
    UIApplication::reset();
    platform::Device::shared().reset();
    loadLibraryOnce();
    transcriptStart_ = platform::Transcript::shared().size();
}

void HooksTest::TearDown() {
    UIApplication::reset();
    window = nullptr;
    platform::MainQueue::shared().reset();
    platform::Device::shared().reset();
    NSUserDefaults::resetStandard();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void HooksTest::setSwitch(const char* key, bool on) {
    objc::ObjectRef defaults =
        objc::send<objc::ObjectRef>(objc::requireClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    objc::send(defaults, SEL_("setBool:forKey:"), on, objc::str(key));
}

objc::ObjectRef HooksTest::hostObject(const char* className) { return objc::makeObject(objc::requireClass(className)); }

objc::ObjectRef HooksTest::showRoot() {
    objc::ObjectRef feed = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(feed, SEL_("setTitle:"), objc::str("Feed"));
    window = objc::make<UIWindow>(UIWindow::cls());
    objc::send(window, SEL_("setRootViewController:"), feed);
    objc::send(window, SEL_("makeKeyAndVisible"));
    return feed;
}

std::vector<std::string> HooksTest::transcript() const {
    return platform::Transcript::shared().since(transcriptStart_);
}

std::size_t HooksTest::count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& line : transcript())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void HooksTest::drain() { platform::MainQueue::shared().drain(); }
