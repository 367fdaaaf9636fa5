/*
 * Runs one simulated life of the host process. The constructor points the shared containers at the
 * data root and bundle. Launch loads the injected libraries, then builds the tabbed key window and
 * the analytics coordinator. The background and foreground moves record themselves and let the
 * coordinator and the main queue react. The moves do nothing until a launch has succeeded, and
 * each call ends by draining the main queue, so work queued by the app or by injected code runs
 * before it returns.
 */
#include "HostApp.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "AppWindow.h"
#include "StartupConfiguration.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace fs = std::filesystem;
using objc::ObjectRef;

namespace host {

namespace {

fs::path executableDir() {
    std::error_code ec;
    // /proc/self/exe links to the running binary; when it cannot be read, the current directory is
    // used instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// The host keeps these for the life of the process.
ObjectRef& analyticsCoordinator() {
    // Held on the heap and never deleted, so no destructor runs for it at process exit.
    static auto* coordinator = new ObjectRef;
    return *coordinator;
}

// Loads one of the app's own frameworks, as the app does when it first needs it.
void loadFramework(const std::string& name) {
    fs::path path = platform::Containers::shared().bundle / "Frameworks" / (name + ".framework") / name;
    // A framework that fails to load is only logged and launch goes on; makeScreen then builds a
    // plain view controller for any screen class that is absent.
    if (!dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL))
        platform::NSLog("host could not load " + name + ": " + std::string(dlerror()));
}

// A tab's screen, titled from the start as its tab bar item is.
ObjectRef makeScreen(const char* className, const char* title) {
    Class cls = objc_getClass(className);
    ObjectRef screen = objc::makeObject(cls ? cls : UIViewController::cls());
    objc::send(screen, SEL_("setTitle:"), objc::str(title));
    return screen;
}

}  // namespace

HostApp::HostApp(HostOptions options) : options_(std::move(options)) {
    platform::Containers::shared().configure(options_.dataRoot, options_.bundle);
}

fs::path HostApp::defaultBundle() {
    // A non-empty VORL_SIM_BUNDLE overrides the bundle built beside the executable.
    if (const char* bundle = std::getenv("VORL_SIM_BUNDLE"); bundle && *bundle) return bundle;
    return executableDir().parent_path() / "Facebook.app";
}

fs::path HostApp::defaultLibrary() { return executableDir().parent_path() / "lib" / "libvorl.so"; }

bool HostApp::inject(std::string* error) {
    if (options_.noInject) return true;
    // Libraries given in the options win; the environment list is read only when none were given,
    // and empty items such as the middle of "a::b" are skipped.
    std::vector<std::string> libraries = options_.insertLibraries;
    if (libraries.empty()) {
        if (const char* env = std::getenv("DYLD_INSERT_LIBRARIES")) {
            std::stringstream list(env);
            for (std::string item; std::getline(list, item, ':');)
                if (!item.empty()) libraries.push_back(item);
        }
    }
    for (const auto& library : libraries) {
        // The library's load-time code runs inside this call, before the launch.
        if (!dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            // Stops at the first library that fails; those already loaded stay loaded, and the app
            // does not launch.
            if (error) *error = "cannot load " + library + ": " + dlerror();
            return false;
        }
    }
    return true;
}

bool HostApp::launch(std::string* error) {
    if (launched_) {
        if (error) *error = "the app has already launched";
        return false;
    }
    if (!inject(error)) return false;
    // Set only after injection succeeds, so a failed launch can be tried again.
    launched_ = true;
    // Read after injection, so load-time code that edits the preferences file changes what the app
    // reads.
    StartupConfiguration::current() = StartupConfiguration::load();

    // Loaded before the screens are made, so its classes can be looked up by name.
    loadFramework("FBBookmarksFramework");
    auto tabs = objc::makeObject(UITabBarController::cls());
    std::vector<ObjectRef> screens{makeScreen("FBNewsFeedViewController", "News Feed"),
                                   makeScreen("FBBookmarksViewController", "Bookmarks")};
    objc::send(tabs, SEL_("setViewControllers:"), NSArray::make(std::move(screens)));
    auto window = objc::makeObject(UIWindow::cls());
    objc::send(window, SEL_("setRootViewController:"), tabs);
    objc::send(window, SEL_("makeKeyAndVisible"));
    // Recorded so appWindow finds this window even after another window becomes key.
    setAppWindow(objc::as<UIWindow>(window.get()));
    platform::Transcript::shared().add("app: launched");

    // Kept in the process-wide slot so enterBackground messages this same coordinator.
    analyticsCoordinator() = objc::makeObject(objc::requireClass("FBApplicationAnalyticsCoordinator"));
    objc::send(analyticsCoordinator(), SEL_("logApplication:didFinishLaunchingWithOptions:"), &UIApplication::shared(),
               nullptr);
    platform::MainQueue::shared().drain();
    return true;
}

void HostApp::enterBackground() {
    // A call before launch, or a repeated call, does nothing, so each move is recorded once.
    if (!launched_ || background_) return;
    background_ = true;
    platform::Transcript::shared().add("app: entered background");
    objc::send(analyticsCoordinator(), SEL_("_applicationDidEnterBackground"));
    platform::MainQueue::shared().drain();
    // As the system does for an app leaving the foreground: it may be ended without notice from here.
    NSUserDefaults::flushStandard();
}

void HostApp::enterForeground() {
    // Only a backgrounded app can come back, which keeps background and foreground events paired.
    if (!launched_ || !background_) return;
    background_ = false;
    platform::Transcript::shared().add("app: entered foreground");
    platform::MainQueue::shared().drain();
}

}  // namespace host
