// Hands the host's launch and its moves to the background over to the app lock.

#include "HookInstaller.h"
#include "StartupSteps.h"

namespace {

void (*FBApplicationAnalyticsCoordinator_logApplication_didFinishLaunchingWithOptions_orig)(id, SEL, id, id);
void FBApplicationAnalyticsCoordinator_logApplication_didFinishLaunchingWithOptions(id self, SEL cmd, id application,
                                                                                    id options) {
    FBApplicationAnalyticsCoordinator_logApplication_didFinishLaunchingWithOptions_orig(self, cmd, application,
                                                                                        options);
    // Sent only as the lock answers it: nothing of ours may throw into the host's launch.
    objc::sendIfAnswered(objc_getClass("ConfigureSecurity"), SEL_("displayFirst"));
}

void (*FBApplicationAnalyticsCoordinator__applicationDidEnterBackground_orig)(id, SEL);
void FBApplicationAnalyticsCoordinator__applicationDidEnterBackground(id self, SEL cmd) {
    FBApplicationAnalyticsCoordinator__applicationDidEnterBackground_orig(self, cmd);
    objc::sendIfAnswered(objc_getClass("ConfigureSecurity"), SEL_("display"));
}

}  // namespace

void LaunchHooks::install() {
    Class coordinator = vorl::hostClass("FBApplicationAnalyticsCoordinator");
    vorl::hook(coordinator, "logApplication:didFinishLaunchingWithOptions:",
               &FBApplicationAnalyticsCoordinator_logApplication_didFinishLaunchingWithOptions,
               &FBApplicationAnalyticsCoordinator_logApplication_didFinishLaunchingWithOptions_orig);
    vorl::hook(coordinator, "_applicationDidEnterBackground",
               &FBApplicationAnalyticsCoordinator__applicationDidEnterBackground,
               &FBApplicationAnalyticsCoordinator__applicationDidEnterBackground_orig);
}
