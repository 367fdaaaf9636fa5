// Commands for what the user does in the host where the feature switches act:
// opening a message thread and typing in it, watching a story to its end, and
// the buttons under a feed post.

#include <dlfcn.h>

#include "AppScreens.h"
#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "host/app/HostApp.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/Presentation.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace sim {
namespace {

using objc::ObjectRef;

void requireLaunched(Session& session) {
    if (!session.app().launched()) throw CommandError("the app has not been launched");
}

// A host class, loading its framework first as the app does when the user
// first goes there (with the library injected it is loaded already).
Class hostClass(const char* className, const std::string& framework) {
    if (Class cls = objc_getClass(className)) return cls;
    auto path = platform::Containers::shared().bundle / "Frameworks" / (framework + ".framework") / framework;
    if (!dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL))
        throw CommandError("the host could not load " + framework + ": " + dlerror());
    return objc::requireClass(className);
}

// The screen the user looks at: the last one presented (else the root), and
// in it the selected tab or the top of a navigation stack.
UIViewController* topScreen() {
    UIViewController* top = appTopPresented();
    for (;;) {
        if (auto* tabs = objc::as<UITabBarController>(top); tabs && tabs->selected)
            top = tabs->selected.get();
        else if (auto* nav = objc::as<UINavigationController>(top); nav && nav->top())
            top = nav->top();
        else
            return top;
    }
}

// The host opens a screen over what is shown, as its own navigation does.
void openOverTop(id screen) {
    objc::send(topScreen(), SEL_("presentViewController:animated:completion:"), screen, true, nullptr);
}

// The open screen of the host class `className` (shown on its own or in a navigation controller), top-most first.
ObjectRef openScreen(const char* className, const char* what) {
    Class cls = objc_getClass(className);
    if (!cls) throw CommandError(std::string("no ") + what + " is open");
    ObjectRef found;
    for (UIViewController* vc : appScreens()) {
        UIViewController* shown = vc;
        if (auto* nav = objc::as<UINavigationController>(vc); nav && nav->top()) shown = nav->top();
        if (class_isSubclassOf(object_getClass(shown), cls)) found = shown;
    }
    if (!found) throw CommandError(std::string("no ") + what + " is open");
    return found;
}

void openThread(Session& session, const Args& args) {
    args.require(1);
    requireLaunched(session);
    ObjectRef thread = objc::send<ObjectRef>(
        objc::send<ObjectRef>(hostClass("FBMessagingThreadViewController", "FBMessagingFramework"), SEL_("alloc")),
        SEL_("initWithThreadName:"), objc::str(session.text(args[0])));
    ObjectRef nav = objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                          SEL_("initWithRootViewController:"), thread);
    openOverTop(nav);
}

void type(Session& session, const Args& args) {
    args.require(1);
    requireLaunched(session);
    objc::send(openScreen("FBMessagingThreadViewController", "message thread"), SEL_("userDidType:"),
               objc::str(session.text(args[0])));
}

void openStory(Session& session, const Args& args) {
    args.requireBetween(1, 3);
    requireLaunched(session);
    long count = 3;
    bool archived = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args.word(i, "a story count or archived");
        if (word == "archived")
            archived = true;
        else if (word.find_first_not_of("0123456789") == std::string::npos && word.size() < 4 && std::stol(word) > 0)
            count = std::stol(word);
        else
            throw CommandError("open story takes a story count (1 to 999) and/or the word archived, not '" + word +
                               "'");
    }
    ObjectRef viewer = objc::send<ObjectRef>(
        objc::send<ObjectRef>(hostClass("FBSnacksBucketViewController", "FBStoriesViewerOptionalFramework"),
                              SEL_("alloc")),
        SEL_("initWithBucketOwner:storyCount:archived:"), objc::str(session.text(args[0])), count, archived);
    openOverTop(viewer);
}

void storyEnds(Session& session, const Args& args) {
    args.require(0);
    requireLaunched(session);
    ObjectRef mediaView = objc::makeObject(objc::requireClass("UIView"));
    objc::send(openScreen("FBSnacksBucketViewController", "story"), SEL_("mediaViewDidPlayToEnd:"), mediaView);
}

void closeStory(Session& session, const Args& args) {
    args.require(0);
    requireLaunched(session);
    objc::send(openScreen("FBSnacksBucketViewController", "story"), SEL_("close"));
}

// The buttons under the first post of the news feed.
ObjectRef& postButtons() {
    static auto* buttons = new ObjectRef;
    if (!*buttons) *buttons = objc::makeObject(objc::requireClass("FBUFIButtonsComponentController"));
    return *buttons;
}

// A tap on one of the post's buttons: the host's selector gets the button tapped.
CommandHandler tapping(const char* selector, const char* button) {
    return [selector, button](Session& session, const Args& args) {
        args.require(0);
        requireLaunched(session);
        objc::send(postButtons(), sel_registerName(selector), objc::str(std::string(button) + " button"));
    };
}

void longPressLike(Session& session, const Args& args) {
    args.require(0);
    requireLaunched(session);
    Class recognizerClass = objc_getClass("UILongPressGestureRecognizer");
    ObjectRef recognizer = objc::makeObject(recognizerClass ? recognizerClass : objc::requireClass("NSObject"));
    objc::send<bool>(postButtons(), SEL_("didLongPressLike:context:"), objc::str("like button"), recognizer);
}

void touchDownLike(Session& session, const Args& args) {
    args.require(0);
    requireLaunched(session);
    objc::send(postButtons(), SEL_("didTouchDownLike"));
}

CommandRegistration openThreadCommand("open thread", "\"<name>\"",
                                      "opens a message thread; once on screen the host publishes its read receipt",
                                      &openThread);
CommandRegistration typeCommand("type", "\"<text>\"", "types in the open thread; the host sends a typing notice",
                                &type);
CommandRegistration openStoryCommand("open story", "\"<owner>\" [<count>] [archived]",
                                     "opens the owner's stories (3 unless given); the host marks each one seen",
                                     &openStory);
CommandRegistration storyEndsCommand("story ends", "",
                                     "the story on screen plays to its end; the host moves on to the next", &storyEnds);
CommandRegistration closeStoryCommand("close story", "", "closes the story viewer", &closeStory);
CommandRegistration tapLikeCommand("tap like", "", "taps like under the feed post", tapping("didTapLike:", "like"));
CommandRegistration tapCommentCommand("tap comment", "", "taps comment under the feed post",
                                      tapping("didTapComment:", "comment"));
CommandRegistration tapShareCommand("tap share", "", "taps share under the feed post",
                                    tapping("didTapShare:", "share"));
CommandRegistration tapMessageCommand("tap message", "", "taps message under the feed post",
                                      tapping("didTapMessage:", "message"));
CommandRegistration longPressLikeCommand("long-press like", "", "holds the like button (the reactions)",
                                         &longPressLike);
CommandRegistration touchDownLikeCommand("touch-down like", "", "touches the like button down", &touchDownLike);

}  // namespace
}  // namespace sim
