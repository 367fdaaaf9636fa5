// The video channel: its screen and the views of its playlist items.

#include "host/frameworks/HostEvents.h"
#include "platform/uikit/UIViewController.h"

namespace {

using objc::ObjectRef;

// Each of these callbacks ignores its arguments and only records the call under the controller's
// class name.
void dataSourceDidSelectItem(id, SEL cmd, id, id) { host::recordHostCall("FBVideoChannelViewController", cmd); }
void playlistDidUpdate(id, SEL cmd) { host::recordHostCall("FBVideoChannelViewController", cmd); }
void playlistWillAddVideoItems(id, SEL cmd, id) { host::recordHostCall("FBVideoChannelViewController", cmd); }
void videoPlaybackControllerDidRequestPlayback(id, SEL cmd, id) {
    host::recordHostCall("FBVideoChannelViewController", cmd);
}

// Records the call, applies the frame by sending setFrame: to self, and returns self. The
// superclass's initWithFrame: is not called, so only what setFrame: does happens to the view.
ObjectRef playlistItemInitWithFrame(id self, SEL cmd, CGRect frame) {
    host::recordHostCall("FBVideoChannelPlaylistItemView", cmd);
    objc::send(self, SEL_("setFrame:"), frame);
    return self;
}

// Built once UIViewController, its superclass, exists.
objc::ClassRegistration channelClass("UIViewController", [] {
    objc::ClassBuilder("FBVideoChannelViewController", "UIViewController")
        .method("dataSource:didSelectItemAtIndexPath:", &dataSourceDidSelectItem)
        .method("playlistDidUpdate", &playlistDidUpdate)
        .method("playlistWillAddVideoItemsToPlaylist:", &playlistWillAddVideoItems)
        .method("videoPlaybackControllerDidRequestPlayback:", &videoPlaybackControllerDidRequestPlayback)
        .build();
});

// Keyed on UIView, its superclass, so this class is built after UIView is available.
objc::ClassRegistration playlistItemViewClass("UIView", [] {
    objc::ClassBuilder("FBVideoChannelPlaylistItemView", "UIView")
        .method("initWithFrame:", &playlistItemInitWithFrame)
        .build();
});

}  // namespace
