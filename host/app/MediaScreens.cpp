/*
 * Puts the host's media on screen as the user would meet it, by building the app's own classes and
 * sending them the app's messages. A feed video is built as item, controller, player and
 * container, and the container is added to the news feed's view. Story photos and videos become
 * media views handed to a story viewer's start-playing method. The host's own story viewer and the
 * story header are each made once and reused for the rest of the process.
 */
#include "MediaScreens.h"

#include "AppWindow.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace host {

using objc::ObjectRef;

namespace {

// Empty text gives nil, so the item's address stays unset rather than becoming a URL made from an
// empty string.
ObjectRef addressOrNil(const std::string& text) { return text.empty() ? nullptr : ObjectRef(NSURL::fromString(text)); }

// Where feed videos appear: the news feed's view (the first tab), else the app's window.
UIView* feedView() {
    UIWindow* window = appWindow();
    if (!window) return nullptr;
    if (auto* tabs = objc::as<UITabBarController>(window->rootViewController.get()))
        if (!tabs->viewControllers.empty()) return tabs->viewControllers.front()->loadedView();
    return window;
}

// The top-most story viewer presented over the window, else the host's own.
ObjectRef storyViewer() {
    static auto* ownViewer = new ObjectRef;
    Class viewerClass = objc::requireClass("FBSnacksBucketViewController");
    ObjectRef found;
    UIWindow* window = appWindow();
    ObjectRef vc = window ? ObjectRef(window->rootViewController) : nullptr;
    // Walks the presented controllers upward from the root and keeps the last match, so the
    // top-most viewer wins. For example, root → viewer A → other → viewer B gives B.
    for (; vc; vc = objc::send<ObjectRef>(vc, SEL_("presentedViewController")))
        if (class_isSubclassOf(object_getClass(vc), viewerClass)) found = vc;
    if (found) return found;
    // Made once with one story and kept for the process; it is never added to a window.
    if (!*ownViewer)
        *ownViewer =
            objc::send<ObjectRef>(objc::send<ObjectRef>(viewerClass, SEL_("alloc")),
                                  SEL_("initWithBucketOwner:storyCount:archived:"), objc::str("friend"), 1L, false);
    return *ownViewer;
}

}  // namespace

ObjectRef showFeedVideo(const std::string& hdAddress, const std::string& sdAddress) {
    ObjectRef item = objc::makeObject(objc::requireClass("FBVideoPlaybackItem"));
    objc::send(item, SEL_("setHDPlaybackURL:"), addressOrNil(hdAddress));
    objc::send(item, SEL_("setSDPlaybackURL:"), addressOrNil(sdAddress));
    ObjectRef controller = objc::makeObject(objc::requireClass("FBVideoPlaybackController"));
    objc::send(controller, SEL_("setCurrentVideoPlaybackItem:"), item);
    ObjectRef player = objc::makeObject(objc::requireClass("FBVideoPlayerComponentStatefulView"));
    objc::send(player, SEL_("setVideoController:"), controller);
    ObjectRef container = objc::makeObject(objc::requireClass("FBVideoPlaybackContainerView"));
    objc::send(container, SEL_("addSubview:"), player);
    // With no window on screen, the container is still built and returned but added nowhere.
    if (UIView* feed = feedView()) objc::send(feed, SEL_("addSubview:"), container);
    return container;
}

void playStoryMedia(id mediaView) {
    // The info argument is nil, so the viewer gets only the media view.
    objc::send(storyViewer(), SEL_("mediaView:didStartPlayingWithInfo:"), mediaView, nullptr);
}

ObjectRef playStoryPhoto(id image) {
    Class cls = objc::requireClass("FBSnacksPhotoView");
    ObjectRef view = objc::send<ObjectRef>(objc::send<ObjectRef>(cls, SEL_("alloc")), SEL_("initWithImage:"), image);
    playStoryMedia(view);
    return view;
}

ObjectRef playStoryVideo(const std::string& hdAddress) {
    ObjectRef item = objc::makeObject(objc::requireClass("FBVideoPlaybackItem"));
    objc::send(item, SEL_("setHDPlaybackURL:"), addressOrNil(hdAddress));
    Class cls = objc::requireClass("FBSnacksNewVideoView");
    ObjectRef view =
        objc::send<ObjectRef>(objc::send<ObjectRef>(cls, SEL_("alloc")), SEL_("initWithPlaybackItem:"), item);
    playStoryMedia(view);
    return view;
}

ObjectRef storyHeader() {
    static auto* header = new ObjectRef;
    // Made on first use; every later call and every tap reach this same header.
    if (!*header) *header = objc::makeObject(objc::requireClass("FBSnacksHeaderDefaultComponent"));
    return *header;
}

void tapStoryMore() { objc::send(storyHeader(), SEL_("didTapMore")); }

}  // namespace host
