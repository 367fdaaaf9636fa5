// Hands the host's launch and its moves to the background over to the app lock.

#include "common/HookInstaller.h"
#include "StartupSteps.h"

namespace {

VORL_HOOK(void, FBApplicationAnalyticsCoordinator, logApplication_didFinishLaunchingWithOptions_, id application,
          id options) {
    orig(self, cmd, application, options);
    // Sent only as the lock answers it: nothing of ours may throw into the host's launch.
    objc::sendIfAnswered(objc_getClass("ConfigureSecurity"), SEL_("displayFirst"));
}

VORL_HOOK(void, FBApplicationAnalyticsCoordinator, _applicationDidEnterBackground) {
    orig(self, cmd);
    objc::sendIfAnswered(objc_getClass("ConfigureSecurity"), SEL_("display"));
}

constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBApplicationAnalyticsCoordinator,
                 "logApplication:didFinishLaunchingWithOptions:", logApplication_didFinishLaunchingWithOptions_),
    VORL_REPLACE(FBApplicationAnalyticsCoordinator, "_applicationDidEnterBackground", _applicationDidEnterBackground),
};

}  // namespace

void LaunchHooks::install() { vorl::install(kInstallations); }
