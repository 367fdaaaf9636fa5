// Logs the app's launch and its moves to the background.

#include "platform/foundation/Transcript.h"

namespace {

void logApplicationDidFinishLaunching(id, SEL cmd, id, id) {
    platform::recordHostCall("FBApplicationAnalyticsCoordinator", cmd);
}

void applicationDidEnterBackground(id, SEL cmd) { platform::recordHostCall("FBApplicationAnalyticsCoordinator", cmd); }

objc::ClassRegistration coordinatorClass("NSObject", [] {
    objc::ClassBuilder("FBApplicationAnalyticsCoordinator", "NSObject")
        .method("logApplication:didFinishLaunchingWithOptions:", &logApplicationDidFinishLaunching)
        .method("_applicationDidEnterBackground", &applicationDidEnterBackground)
        .build();
});

}  // namespace
