// With `disableAutoAdvance` on, a story that has played to its end stays: the
// viewer is not told, so it does not move on to the next one.

#include "common/FeatureSwitch.h"
#include "common/HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch disableAutoAdvance("disableAutoAdvance");

VORL_HOOK(void, FBSnacksBucketViewController, mediaViewDidPlayToEnd_, id mediaView) {
    if (disableAutoAdvance.isOn()) return;
    orig(self, cmd, mediaView);
}

constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBSnacksBucketViewController, "mediaViewDidPlayToEnd:", mediaViewDidPlayToEnd_),
};

}  // namespace

void StoryAutoAdvanceHooks::install() { vorl::install(kInstallations); }
