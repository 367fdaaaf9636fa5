// With `disableAutoAdvance` on, a story that has played to its end stays: the
// viewer is not told, so it does not move on to the next one.

#include "FeatureSwitch.h"
#include "HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch disableAutoAdvance("disableAutoAdvance");

void (*FBSnacksBucketViewController_mediaViewDidPlayToEnd_orig)(id, SEL, id);
void FBSnacksBucketViewController_mediaViewDidPlayToEnd_(id self, SEL cmd, id mediaView) {
    if (disableAutoAdvance.isOn()) return;
    FBSnacksBucketViewController_mediaViewDidPlayToEnd_orig(self, cmd, mediaView);
}

}  // namespace

void StoryAutoAdvanceHooks::install() {
    vorl::hook(vorl::hostClass("FBSnacksBucketViewController"),
               "mediaViewDidPlayToEnd:", &FBSnacksBucketViewController_mediaViewDidPlayToEnd_,
               &FBSnacksBucketViewController_mediaViewDidPlayToEnd_orig);
}
