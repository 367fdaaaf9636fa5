// The story viewer: shows one owner's stories (a bucket) one after another. Each
// story shown is marked as seen; when one has played to its end the viewer moves
// on to the next, and closes after the last.

#include "host/frameworks/HostEvents.h"
#include "platform/uikit/UIViewController.h"

namespace {

// Per-instance state of FBSnacksBucketViewController. index is the zero-based position among
// storyCount stories, and shown guards against repeat appearances.
struct BucketViewer : UIViewController {
    std::string owner;
    // init clamps any non-positive count to 1, so a viewer always has at least one story to show
    // and to mark.
    long storyCount = 1;
    long index = 0;
    bool archived = false;
    bool shown = false;
    objc::ObjectRef seenStateManager;
};

// Logs a one-based story number and sends one seen message. The thread name is owner and number,
// so owner "ann" at index 0 gives "ann/1". Archived buckets use the isArchive selector; other
// buckets use the shouldMarkThreadSeenStateUpdates selector. Both pass YES as the last argument.
void markCurrentStorySeen(BucketViewer& viewer) {
    host::recordHostEvent("showing story " + std::to_string(viewer.index + 1) + " of " +
                          std::to_string(viewer.storyCount) + " by " + viewer.owner);
    objc::ObjectRef thread = objc::str(viewer.owner + "/" + std::to_string(viewer.index + 1));
    objc::ObjectRef bucket = objc::str(viewer.owner);
    objc::ObjectRef session = objc::str("viewer");
    if (viewer.archived)
        objc::send(viewer.seenStateManager, SEL_("_markThreadAsSeen:bucket:session:isArchive:"), thread, bucket,
                   session, true);
    else
        objc::send(viewer.seenStateManager, SEL_("_markThreadAsSeen:bucket:session:shouldMarkThreadSeenStateUpdates:"),
                   thread, bucket, session, true);
}

// A storyCount of 0 or -3 becomes 1. Each viewer creates its own seen-state manager here, so the
// manager must be set up before the first story is marked.
objc::ObjectRef initWithBucketOwner(id obj, SEL, id owner, long storyCount, bool archived) {
    auto& viewer = objc::self<BucketViewer>(obj);
    viewer.owner = objc::textOf(owner);
    viewer.title = viewer.owner;
    viewer.storyCount = storyCount > 0 ? storyCount : 1;
    viewer.archived = archived;
    viewer.seenStateManager = objc::makeObject(objc::requireClass("FBSnacksBucketsSeenStateManager"));
    viewer.modalPresentationStyle = 0;  // full screen
    return obj;
}

void viewDidAppear(id obj, SEL, bool) {
    auto& viewer = objc::self<BucketViewer>(obj);
    // viewDidAppear: can run again, for example after something presented over the viewer goes
    // away. shown makes sure only the first appearance marks the opening story.
    if (viewer.shown) return;
    viewer.shown = true;
    markCurrentStorySeen(viewer);
}

void mediaViewDidPlayToEnd(id obj, SEL cmd, id mediaView) {
    host::recordHostCall("FBSnacksBucketViewController", cmd);
    host::recordHostEvent("story media " + host::describeArgument(mediaView) + " played to its end");
    auto& viewer = objc::self<BucketViewer>(obj);
    // With 3 stories, an end at index 0 or 1 moves to index 1 or 2 and marks that story. An end at
    // index 2 falls through and dismisses the viewer.
    if (viewer.index + 1 < viewer.storyCount) {
        ++viewer.index;
        markCurrentStorySeen(viewer);
        return;
    }
    host::recordHostEvent("no more stories by " + viewer.owner);
    objc::send(obj, SEL_("dismissViewControllerAnimated:completion:"), true, nullptr);
}

// Only records the call; it does not change the index.
void mediaViewDidStartPlaying(id, SEL cmd, id, id) { host::recordHostCall("FBSnacksBucketViewController", cmd); }

long currentStoryIndex(id obj, SEL) { return objc::self<BucketViewer>(obj).index; }
// close dismisses exactly as running past the last story does: animated, with no completion.
void close(id obj, SEL) { objc::send(obj, SEL_("dismissViewControllerAnimated:completion:"), true, nullptr); }

objc::ClassRegistration viewerClass("UIViewController", [] {
    objc::ClassBuilder("FBSnacksBucketViewController", "UIViewController")
        .instances<BucketViewer>()
        .method("initWithBucketOwner:storyCount:archived:", &initWithBucketOwner)
        .method("viewDidAppear:", &viewDidAppear)
        .method("mediaViewDidPlayToEnd:", &mediaViewDidPlayToEnd)
        .method("mediaView:didStartPlayingWithInfo:", &mediaViewDidStartPlaying)
        .method("currentStoryIndex", &currentStoryIndex)
        .method("close", &close)
        .build();
});

}  // namespace
