// Long-press recognisers on the host's video views, and the feed video that
// the host's player component reported last. A long press (as it begins)
// offers "Save Media", which saves that video as it is when the user picks it.

#include <mutex>

#include "AlertHelpers.h"
#include "common/HookInstaller.h"
#include "MediaSaveSheet.h"
#include "StartupSteps.h"
#include "common/PlatformAccess.h"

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
    ObjectRef recognizer =
        vorl::newObject("UILongPressGestureRecognizer", SEL_("initWithTarget:action:"), view, SEL_("longPress:"));
    objc::send(view, SEL_("addGestureRecognizer:"), recognizer);
}

// --- FBVideoChannelViewController: passed through -----------------------------

VORL_HOOK(void, FBVideoChannelViewController, dataSource_didSelectItemAtIndexPath_, id dataSource, id indexPath) {
    orig(self, cmd, dataSource, indexPath);
}

VORL_HOOK(void, FBVideoChannelViewController, playlistDidUpdate) { orig(self, cmd); }

VORL_HOOK(void, FBVideoChannelViewController, playlistWillAddVideoItemsToPlaylist_, id items) {
    orig(self, cmd, items);
}

VORL_HOOK(void, FBVideoChannelViewController, videoPlaybackControllerDidRequestPlayback_, id controller) {
    orig(self, cmd, controller);
}

VORL_HOOK(ObjectRef, FBVideoChannelPlaylistItemView, initWithFrame_, CGRect frame) { return orig(self, cmd, frame); }

// --- VideoContainerView: a recogniser per layout pass ---------------------------

VORL_HOOK(void, VideoContainerView, didMoveToWindow) { orig(self, cmd); }

VORL_HOOK(ObjectRef, VideoContainerView, syc__, CGRect frame, id layout) {
    ObjectRef result = orig(self, cmd, frame, layout);
    attachLongPress(self);
    return result;
}

VORL_HOOK(ObjectRef, VideoContainerView, ryc__, CGRect frame, id layout) {
    ObjectRef result = orig(self, cmd, frame, layout);
    attachLongPress(self);
    return result;
}

VORL_HOOK(ObjectRef, VideoContainerView, nyc__, CGRect frame, id layout) {
    ObjectRef result = orig(self, cmd, frame, layout);
    attachLongPress(self);
    return result;
}

// --- FBVideoPlaybackContainerView, FBFacecastViewerView: a recogniser per window move

VORL_HOOK(void, FBVideoPlaybackContainerView, didMoveToWindow) {
    orig(self, cmd);
    objc::send(self, SEL_("addHandleLongPress"));
}

VORL_HOOK(void, FBFacecastViewerView, didMoveToWindow) {
    orig(self, cmd);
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

VORL_HOOK(ObjectRef, FBVideoPlayerComponentStatefulView, videoController) {
    ObjectRef controller = orig(self, cmd);
    // The host's own object: asked only when it answers with an object.
    rememberItem(vorl::askIfAnswered(controller, SEL_("currentVideoPlaybackItem")));
    return controller;
}

constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBVideoChannelViewController,
                 "dataSource:didSelectItemAtIndexPath:", dataSource_didSelectItemAtIndexPath_),
    VORL_REPLACE(FBVideoChannelViewController, "playlistDidUpdate", playlistDidUpdate),
    VORL_REPLACE(FBVideoChannelViewController,
                 "playlistWillAddVideoItemsToPlaylist:", playlistWillAddVideoItemsToPlaylist_),
    VORL_REPLACE(FBVideoChannelViewController,
                 "videoPlaybackControllerDidRequestPlayback:", videoPlaybackControllerDidRequestPlayback_),

    VORL_REPLACE(FBVideoChannelPlaylistItemView, "initWithFrame:", initWithFrame_),

    VORL_REPLACE(VideoContainerView, "didMoveToWindow", didMoveToWindow),
    VORL_ADD(VideoContainerView, "addHandleLongPress", &addHandleLongPress, "v@:"),
    VORL_REPLACE(VideoContainerView, "syc::", syc__),
    VORL_REPLACE(VideoContainerView, "ryc::", ryc__),
    VORL_REPLACE(VideoContainerView, "nyc::", nyc__),
    VORL_ADD(VideoContainerView, "longPress:", &longPress, "v@:@"),

    VORL_REPLACE(FBVideoPlaybackContainerView, "didMoveToWindow", didMoveToWindow),
    VORL_ADD(FBVideoPlaybackContainerView, "addHandleLongPress", &addHandleLongPress, "v@:"),
    VORL_ADD(FBVideoPlaybackContainerView, "longPress:", &longPress, "v@:@"),

    VORL_REPLACE(FBFacecastViewerView, "didMoveToWindow", didMoveToWindow),
    VORL_ADD(FBFacecastViewerView, "addHandleLongPress", &addHandleLongPress, "v@:"),
    VORL_ADD(FBFacecastViewerView, "longPress:", &longPress, "v@:@"),

    VORL_REPLACE(FBVideoPlayerComponentStatefulView, "videoController", videoController),
};

}  // namespace

void VideoSaveHooks::install() { vorl::install(kInstallations); }
