// With `disableMark` on, stories are not marked as seen: neither of the host's
// two ways of marking a story thread seen runs, whatever its bool argument.

#include "common/FeatureSwitch.h"
#include "common/HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch disableMark("disableMark");

VORL_HOOK(void, FBSnacksBucketsSeenStateManager, _markThreadAsSeen_bucket_session_isArchive_, id thread, id bucket,
          id session, bool isArchive) {
    if (disableMark.isOn()) return;
    orig(self, cmd, thread, bucket, session, isArchive);
}

VORL_HOOK(void, FBSnacksBucketsSeenStateManager, _markThreadAsSeen_bucket_session_shouldMarkThreadSeenStateUpdates_,
          id thread, id bucket, id session, bool shouldMarkUpdates) {
    if (disableMark.isOn()) return;
    orig(self, cmd, thread, bucket, session, shouldMarkUpdates);
}

constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBSnacksBucketsSeenStateManager,
                 "_markThreadAsSeen:bucket:session:isArchive:", _markThreadAsSeen_bucket_session_isArchive_),
    VORL_REPLACE(FBSnacksBucketsSeenStateManager, "_markThreadAsSeen:bucket:session:shouldMarkThreadSeenStateUpdates:",
                 _markThreadAsSeen_bucket_session_shouldMarkThreadSeenStateUpdates_),
};

}  // namespace

void StorySeenHooks::install() { vorl::install(kInstallations); }
