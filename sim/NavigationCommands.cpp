// Commands that move between screens and pages as a person does: the back
// button of the top navigation bar and a swipe across the top screen's pager.

#include "Commands.h"
#include "Errors.h"
#include "Screen.h"
#include "ScreenContents.h"
#include "Session.h"
#include "platform/foundation/MainQueue.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIPageViewController.h"
#include "platform/uikit/UITabBarController.h"

namespace sim {
namespace {

// The innermost navigation controller `layer` shows, through selected tabs.
UINavigationController* navigationControllerOn(UIViewController* layer) {
    UINavigationController* found = nullptr;
    for (UIViewController* vc = layer; vc;) {
        if (auto* tabs = objc::as<UITabBarController>(vc)) {
            vc = tabs->selected.get();
        } else if (auto* nav = objc::as<UINavigationController>(vc)) {
            found = nav;
            vc = nav->top();
        } else {
            break;
        }
    }
    return found;
}

// The first screen, from the top down, for which `has` holds: the top one is
// touched; one beneath it is covered (CommandError naming `what`).
template <typename T>
T* inReach(T* (*has)(UIViewController*), const std::string& what, const std::string& missing) {
    auto list = layers();
    if (list.empty()) throw CommandError("no window");
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (T* found = has(*it)) {
            if (it != list.rbegin() || promptUp()) throw CommandError(coveredMessage(what));
            return found;
        }
    }
    throw CommandError(missing);
}

UIPageViewController* pagerOnScreen(UIViewController* layer) { return pagerOn(topScreen(layer)); }

void tapBack(Session&, const Args& args) {
    args.require(0);
    UINavigationController* nav =
        inReach(&navigationControllerOn, "the back button", "cannot tap back: no navigation bar on screen");
    bool wentBack = false;
    touchAndSettle([&] { wentBack = uikit::tapBack(nav); });
    if (!wentBack) throw CommandError("cannot tap back: nothing to go back to from " + nav->top()->label());
}

void swipe(Session& session, const Args& args) {
    args.requireBetween(1, 2);
    const std::string& way = args.word(0, "left or right");
    if (way != "left" && way != "right") throw CommandError("a swipe goes left or right, not '" + way + "'");
    bool cancelled = args.size() == 2;
    if (cancelled && session.text(args[1]) != "cancelled") throw CommandError(args.usage());
    UIPageViewController* pager = inReach(&pagerOnScreen, "the pager", "cannot swipe: no pager on screen");
    objc::Ref<UIPageViewController> held(pager);
    touchAndSettle([&] { pager->userSwipe(way == "left" ? uikit::Swipe::Left : uikit::Swipe::Right, cancelled); });
    session.show(std::string("swipe: ") + (cancelled ? "stayed on " : "reached ") +
                 (held->page ? pageName(held->page.get()) : std::string("no page")));
}

CommandRegistration tapBackCommand("tap back", "", "taps the back button of the top navigation bar", &tapBack);
CommandRegistration swipeCommand("swipe", "left|right [cancelled]",
                                 "swipes across the pager on the top screen the way the finger goes (right shows "
                                 "the page before); cancelled lets go early, so the page does not turn",
                                 &swipe);

}  // namespace
}  // namespace sim
