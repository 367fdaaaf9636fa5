// The views that show feed videos: the playback container of a feed story,
// the live-video viewer, the channel's container view, and the player
// component, which asks for its controller and starts it whenever it enters
// a window.

#include "host/frameworks/HostEvents.h"
#include "platform/uikit/UIWindow.h"

namespace {

using objc::ObjectRef;

void playbackContainerDidMoveToWindow(id, SEL cmd) { host::recordHostCall("FBVideoPlaybackContainerView", cmd); }
void facecastViewerDidMoveToWindow(id, SEL cmd) { host::recordHostCall("FBFacecastViewerView", cmd); }
void videoContainerDidMoveToWindow(id, SEL cmd) { host::recordHostCall("VideoContainerView", cmd); }

// The container's own layout passes: each takes a frame and a layout object and returns the receiver.
ObjectRef videoContainerLayout(id self, SEL cmd, CGRect frame, id) {
    host::recordHostCall("VideoContainerView", cmd);
    objc::send(self, SEL_("setFrame:"), frame);
    return self;
}

struct PlayerComponentView : UIView {
    ObjectRef controller;
};

ObjectRef videoController(id self, SEL) { return objc::self<PlayerComponentView>(self).controller; }
void setVideoController(id self, SEL, id controller) {
    objc::self<PlayerComponentView>(self).controller = controller;
}

void playerDidMoveToWindow(id self, SEL) {
    if (!objc::self<UIView>(self).window()) return;
    ObjectRef controller = objc::send<ObjectRef>(self, SEL_("videoController"));
    objc::send(controller, SEL_("play"));
}

objc::ClassRegistration playbackContainerClass("UIView", [] {
    objc::ClassBuilder("FBVideoPlaybackContainerView", "UIView")
        .method("didMoveToWindow", &playbackContainerDidMoveToWindow)
        .build();
});

objc::ClassRegistration facecastViewerClass("UIView", [] {
    objc::ClassBuilder("FBFacecastViewerView", "UIView")
        .method("didMoveToWindow", &facecastViewerDidMoveToWindow)
        .build();
});

objc::ClassRegistration videoContainerClass("UIView", [] {
    objc::ClassBuilder("VideoContainerView", "UIView")
        .method("didMoveToWindow", &videoContainerDidMoveToWindow)
        .method("syc::", &videoContainerLayout)
        .method("ryc::", &videoContainerLayout)
        .method("nyc::", &videoContainerLayout)
        .build();
});

objc::ClassRegistration playerComponentClass("UIView", [] {
    objc::ClassBuilder("FBVideoPlayerComponentStatefulView", "UIView")
        .instances<PlayerComponentView>()
        .method("videoController", &videoController)
        .method("setVideoController:", &setVideoController)
        .method("didMoveToWindow", &playerDidMoveToWindow)
        .build();
});

}  // namespace
