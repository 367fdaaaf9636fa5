// Long-press recognisers on the host's video views, and the feed video that
// the host's player component reported last. A long press (as it begins)
// offers "Save Media", which saves that video as it is when the user picks it.

#include <mutex>

#include "AlertHelpers.h"
#include "HookInstaller.h"
#include "MediaSaveSheet.h"
#include "StartupSteps.h"

namespace {

using objc::ObjectRef;

// The current feed video item. The host reports it on its main thread; the
// lock keeps a report from another thread safe all the same.
constinit std::mutex itemLock;
constinit ObjectRef item;

void rememberItem(ObjectRef newItem) {
    ObjectRef old;
    std::lock_guard guard(itemLock);
    old = std::exchange(item, std::move(newItem));
}

ObjectRef currentItem() {
    std::lock_guard guard(itemLock);
    return item;
}

// One more long-press recogniser on `view`, with `longPress:` as its action.
void attachLongPress(id view) {
    ObjectRef recognizer = objc::send<ObjectRef>(objc_getClass("UILongPressGestureRecognizer"), SEL_("alloc"));
    recognizer = objc::send<ObjectRef>(recognizer, SEL_("initWithTarget:action:"), view, SEL_("longPress:"));
    objc::send(view, SEL_("addGestureRecognizer:"), recognizer);
}

// --- FBVideoChannelViewController: passed through -----------------------------

void (*FBVideoChannelViewController_dataSource_didSelectItemAtIndexPath_orig)(id, SEL, id, id);
void FBVideoChannelViewController_dataSource_didSelectItemAtIndexPath_(id self, SEL cmd, id dataSource, id indexPath) {
    FBVideoChannelViewController_dataSource_didSelectItemAtIndexPath_orig(self, cmd, dataSource, indexPath);
}

void (*FBVideoChannelViewController_playlistDidUpdate_orig)(id, SEL);
void FBVideoChannelViewController_playlistDidUpdate(id self, SEL cmd) {
    FBVideoChannelViewController_playlistDidUpdate_orig(self, cmd);
}

void (*FBVideoChannelViewController_playlistWillAddVideoItemsToPlaylist_orig)(id, SEL, id);
void FBVideoChannelViewController_playlistWillAddVideoItemsToPlaylist_(id self, SEL cmd, id items) {
    FBVideoChannelViewController_playlistWillAddVideoItemsToPlaylist_orig(self, cmd, items);
}

void (*FBVideoChannelViewController_videoPlaybackControllerDidRequestPlayback_orig)(id, SEL, id);
void FBVideoChannelViewController_videoPlaybackControllerDidRequestPlayback_(id self, SEL cmd, id controller) {
    FBVideoChannelViewController_videoPlaybackControllerDidRequestPlayback_orig(self, cmd, controller);
}

ObjectRef (*FBVideoChannelPlaylistItemView_initWithFrame_orig)(id, SEL, CGRect);
ObjectRef FBVideoChannelPlaylistItemView_initWithFrame_(id self, SEL cmd, CGRect frame) {
    return FBVideoChannelPlaylistItemView_initWithFrame_orig(self, cmd, frame);
}

// --- VideoContainerView: a recogniser per layout pass ---------------------------

void (*VideoContainerView_didMoveToWindow_orig)(id, SEL);
void VideoContainerView_didMoveToWindow(id self, SEL cmd) { VideoContainerView_didMoveToWindow_orig(self, cmd); }

ObjectRef (*VideoContainerView_syc_orig)(id, SEL, CGRect, id);
ObjectRef VideoContainerView_syc(id self, SEL cmd, CGRect frame, id layout) {
    ObjectRef result = VideoContainerView_syc_orig(self, cmd, frame, layout);
    attachLongPress(self);
    return result;
}

ObjectRef (*VideoContainerView_ryc_orig)(id, SEL, CGRect, id);
ObjectRef VideoContainerView_ryc(id self, SEL cmd, CGRect frame, id layout) {
    ObjectRef result = VideoContainerView_ryc_orig(self, cmd, frame, layout);
    attachLongPress(self);
    return result;
}

ObjectRef (*VideoContainerView_nyc_orig)(id, SEL, CGRect, id);
ObjectRef VideoContainerView_nyc(id self, SEL cmd, CGRect frame, id layout) {
    ObjectRef result = VideoContainerView_nyc_orig(self, cmd, frame, layout);
    attachLongPress(self);
    return result;
}

// --- FBVideoPlaybackContainerView, FBFacecastViewerView: a recogniser per window move

void (*FBVideoPlaybackContainerView_didMoveToWindow_orig)(id, SEL);
void FBVideoPlaybackContainerView_didMoveToWindow(id self, SEL cmd) {
    FBVideoPlaybackContainerView_didMoveToWindow_orig(self, cmd);
    objc::send(self, SEL_("addHandleLongPress"));
}

void (*FBFacecastViewerView_didMoveToWindow_orig)(id, SEL);
void FBFacecastViewerView_didMoveToWindow(id self, SEL cmd) {
    FBFacecastViewerView_didMoveToWindow_orig(self, cmd);
    objc::send(self, SEL_("addHandleLongPress"));
}

// --- added to the three video views ----------------------------------------------

void addHandleLongPress(id self, SEL) { attachLongPress(self); }

void longPress(id, SEL, id recognizer) {
    if (objc::send<long>(recognizer, SEL_("state")) != 1) return;  // began
    ObjectRef sheet = vorl::makeAlert(std::nullopt, vorl::mediaSheetMessage(), vorl::kActionSheet);
    vorl::createPopOver(sheet);
    // What is saved is the item as it is when the user picks the action.
    vorl::addAction(sheet, "Save Media", vorl::kActionDefault,
                    [] { vorl::saveMedia("initWithFeedItem:", currentItem()); });
    vorl::addAction(sheet, "Cancel", vorl::kActionCancel);
    vorl::presentOnTopViewController(sheet);
}

// --- FBVideoPlayerComponentStatefulView: the item it reports -----------------------

ObjectRef (*FBVideoPlayerComponentStatefulView_videoController_orig)(id, SEL);
ObjectRef FBVideoPlayerComponentStatefulView_videoController(id self, SEL cmd) {
    ObjectRef controller = FBVideoPlayerComponentStatefulView_videoController_orig(self, cmd);
    // The host's own object: asked only when it answers with an object.
    rememberItem(objc::sendIfAnswered<ObjectRef>(controller, SEL_("currentVideoPlaybackItem")).value_or(nullptr));
    return controller;
}

}  // namespace

void VideoSaveHooks::install() {
    Class channel = vorl::hostClass("FBVideoChannelViewController");
    vorl::hook(channel, "dataSource:didSelectItemAtIndexPath:",
               &FBVideoChannelViewController_dataSource_didSelectItemAtIndexPath_,
               &FBVideoChannelViewController_dataSource_didSelectItemAtIndexPath_orig);
    vorl::hook(channel, "playlistDidUpdate", &FBVideoChannelViewController_playlistDidUpdate,
               &FBVideoChannelViewController_playlistDidUpdate_orig);
    vorl::hook(channel, "playlistWillAddVideoItemsToPlaylist:",
               &FBVideoChannelViewController_playlistWillAddVideoItemsToPlaylist_,
               &FBVideoChannelViewController_playlistWillAddVideoItemsToPlaylist_orig);
    vorl::hook(channel, "videoPlaybackControllerDidRequestPlayback:",
               &FBVideoChannelViewController_videoPlaybackControllerDidRequestPlayback_,
               &FBVideoChannelViewController_videoPlaybackControllerDidRequestPlayback_orig);

    Class playlistItemView = vorl::hostClass("FBVideoChannelPlaylistItemView");
    vorl::hook(playlistItemView, "initWithFrame:", &FBVideoChannelPlaylistItemView_initWithFrame_,
               &FBVideoChannelPlaylistItemView_initWithFrame_orig);

    Class videoContainer = vorl::hostClass("VideoContainerView");
    vorl::hook(videoContainer, "didMoveToWindow", &VideoContainerView_didMoveToWindow,
               &VideoContainerView_didMoveToWindow_orig);
    vorl::addMethod(videoContainer, "addHandleLongPress", &addHandleLongPress, "v@:");
    vorl::hook(videoContainer, "syc::", &VideoContainerView_syc, &VideoContainerView_syc_orig);
    vorl::hook(videoContainer, "ryc::", &VideoContainerView_ryc, &VideoContainerView_ryc_orig);
    vorl::hook(videoContainer, "nyc::", &VideoContainerView_nyc, &VideoContainerView_nyc_orig);
    vorl::addMethod(videoContainer, "longPress:", &longPress, "v@:@");

    Class playbackContainer = vorl::hostClass("FBVideoPlaybackContainerView");
    vorl::hook(playbackContainer, "didMoveToWindow", &FBVideoPlaybackContainerView_didMoveToWindow,
               &FBVideoPlaybackContainerView_didMoveToWindow_orig);
    vorl::addMethod(playbackContainer, "addHandleLongPress", &addHandleLongPress, "v@:");
    vorl::addMethod(playbackContainer, "longPress:", &longPress, "v@:@");

    Class facecastViewer = vorl::hostClass("FBFacecastViewerView");
    vorl::hook(facecastViewer, "didMoveToWindow", &FBFacecastViewerView_didMoveToWindow,
               &FBFacecastViewerView_didMoveToWindow_orig);
    vorl::addMethod(facecastViewer, "addHandleLongPress", &addHandleLongPress, "v@:");
    vorl::addMethod(facecastViewer, "longPress:", &longPress, "v@:@");

    Class playerComponent = vorl::hostClass("FBVideoPlayerComponentStatefulView");
    vorl::hook(playerComponent, "videoController", &FBVideoPlayerComponentStatefulView_videoController,
               &FBVideoPlayerComponentStatefulView_videoController_orig);
}
