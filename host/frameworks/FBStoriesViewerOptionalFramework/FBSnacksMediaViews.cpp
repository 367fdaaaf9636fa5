// The story viewer's media views. A photo view shows its image three views
// down (_photoView, its _photoView, that one's _imageView); a video view plays
// through its manager's playback controller, whose asset loader holds the item.

#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIImageView.h"

namespace {

using objc::ObjectRef;

// initWithImage: builds the chain of views that shows the image.
ObjectRef photoViewInitWithImage(id self, SEL, id image) {
    ObjectRef content = objc::makeObject(objc::requireClass("FBSnacksPhotoContentView"));
    ObjectRef photo = objc::makeObject(objc::requireClass("FBPhotoView"));
    ObjectRef imageView =
        objc::send<ObjectRef>(objc::send<ObjectRef>(UIImageView::cls(), SEL_("alloc")), SEL_("initWithImage:"), image);
    object_setIvarNamed(photo, "_imageView", imageView);
    object_setIvarNamed(content, "_photoView", photo);
    object_setIvarNamed(self, "_photoView", content);
    return self;
}

// initWithPlaybackItem: gives the view a manager whose playback controller plays the item.
ObjectRef videoViewInitWithPlaybackItem(id self, SEL, id item) {
    ObjectRef controller = objc::makeObject(objc::requireClass("FBVideoPlaybackController"));
    objc::send(controller, SEL_("setCurrentVideoPlaybackItem:"), item);
    ObjectRef manager = objc::makeObject(objc::requireClass("FBSnacksVideoManager"));
    object_setIvarNamed(manager, "_videoPlaybackController", controller);
    object_setIvarNamed(self, "_manager", manager);
    return self;
}

ObjectRef manager(id self, SEL) { return object_getIvarNamed(self, "_manager"); }
ObjectRef videoPlaybackController(id self, SEL) { return object_getIvarNamed(self, "_videoPlaybackController"); }

objc::ClassRegistration photoViewClass("UIView", [] {
    objc::ClassBuilder("FBSnacksPhotoView", "UIView")
        .ivar("_photoView")
        .method("initWithImage:", &photoViewInitWithImage)
        .build();
});
objc::ClassRegistration photoContentClass("UIView", [] {
    objc::ClassBuilder("FBSnacksPhotoContentView", "UIView").ivar("_photoView").build();
});
objc::ClassRegistration photoClass("UIView",
                                   [] { objc::ClassBuilder("FBPhotoView", "UIView").ivar("_imageView").build(); });

objc::ClassRegistration videoViewClass("UIView", [] {
    objc::ClassBuilder("FBSnacksNewVideoView", "UIView")
        .ivar("_manager")
        .method("initWithPlaybackItem:", &videoViewInitWithPlaybackItem)
        .method("manager", &manager)
        .build();
});
objc::ClassRegistration videoManagerClass("NSObject", [] {
    objc::ClassBuilder("FBSnacksVideoManager", "NSObject")
        .ivar("_videoPlaybackController")
        .method("videoPlaybackController", &videoPlaybackController)
        .build();
});

}  // namespace
