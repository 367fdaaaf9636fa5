// With `disableMark` on, stories are not marked as seen: neither of the host's
// two ways of marking a story thread seen runs, whatever its bool argument.

#include "FeatureSwitch.h"
#include "HookInstaller.h"
#include "StartupSteps.h"

namespace {

constinit const vorl::FeatureSwitch disableMark("disableMark");

void (*FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_isArchive_orig)(id, SEL, id, id, id, bool);
void FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_isArchive_(id self, SEL cmd, id thread, id bucket,
                                                                                 id session, bool isArchive) {
    if (disableMark.isOn()) return;
    FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_isArchive_orig(self, cmd, thread, bucket, session,
                                                                                    isArchive);
}

void (*FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_shouldMarkThreadSeenStateUpdates_orig)(id, SEL,
                                                                                                               id, id,
                                                                                                               id,
                                                                                                               bool);
void FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_shouldMarkThreadSeenStateUpdates_(
    id self, SEL cmd, id thread, id bucket, id session, bool shouldMarkUpdates) {
    if (disableMark.isOn()) return;
    FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_shouldMarkThreadSeenStateUpdates_orig(
        self, cmd, thread, bucket, session, shouldMarkUpdates);
}

}  // namespace

void StorySeenHooks::install() {
    Class manager = vorl::hostClass("FBSnacksBucketsSeenStateManager");
    vorl::hook(manager, "_markThreadAsSeen:bucket:session:isArchive:",
               &FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_isArchive_,
               &FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_isArchive_orig);
    vorl::hook(manager, "_markThreadAsSeen:bucket:session:shouldMarkThreadSeenStateUpdates:",
               &FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_shouldMarkThreadSeenStateUpdates_,
               &FBSnacksBucketsSeenStateManager__markThreadAsSeen_bucket_session_shouldMarkThreadSeenStateUpdates_orig);
}
