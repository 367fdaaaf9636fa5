// Logs the app's launch and its moves to the background.

#include "host/frameworks/HostEvents.h"

namespace {

// Takes the application and the launch-options arguments but ignores both; it only records the
// call.
void logApplicationDidFinishLaunching(id, SEL cmd, id, id) {
    host::recordHostCall("FBApplicationAnalyticsCoordinator", cmd);
}

void applicationDidEnterBackground(id, SEL cmd) { host::recordHostCall("FBApplicationAnalyticsCoordinator", cmd); }

// Keyed on NSObject, the superclass it needs, so the class is built once NSObject exists.
objc::ClassRegistration coordinatorClass("NSObject", [] {
    objc::ClassBuilder("FBApplicationAnalyticsCoordinator", "NSObject")
        .method("logApplication:didFinishLaunchingWithOptions:", &logApplicationDidFinishLaunching)
        .method("_applicationDidEnterBackground", &applicationDidEnterBackground)
        .build();
});

}  // namespace
