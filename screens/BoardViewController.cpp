/*
 * Builds the runtime class BoardViewController, a UIViewController subclass whose methods are the
 * plain functions registered by defineBoardViewController. Initialisation makes the page-view
 * controller and loads its view before the superclass initialiser runs. viewDidLoad then adopts
 * the pager as a child, adds the Stop item and the bar tint, and pins the pager's view in place
 * with constraints. Both ways out, Stop and a pop, tell the pager to close the tour before the
 * container leaves.
 */
#include "BoardViewController.h"

#include "SuperSend.h"
#include "common/PlatformAccess.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIPageViewController.h"

using objc::ObjectRef;
using vorl::ask;

Class BoardViewController::cls() { return objc::namedClass<"BoardViewController">(); }

namespace {

ObjectRef colorClass() { return ObjectRef(objc::requireClass("UIColor")); }

void activate(const ObjectRef& constraint) { objc::send(constraint, SEL_("setActive:"), true); }

// The nib name and bundle passed in are ignored; the superclass receives a plain init.
ObjectRef BoardViewController_initWithNibNameBundle(id self, SEL, id, id) {
    ObjectRef pager =
        vorl::newObject("PageViewController", SEL_("initWithTransitionStyle:navigationOrientation:options:"),
                        long{uikit::kPageScroll}, long{uikit::kPageHorizontal}, nullptr);
    // Stored before the superclass initialiser runs, so pageViewController is already set when any
    // later method asks for it.
    objc::self<BoardViewController>(self).pageViewController = pager;
    // Reading the view loads it: the pager's feed request starts here.
    ObjectRef pagerView = ask(pager, SEL_("view"));
    // Autoresizing is turned off so that only the constraints added in viewDidLoad place the
    // pager's view.
    objc::send(pagerView, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
    objc::send(pagerView, SEL_("setBackgroundColor:"), ask(colorClass(), SEL_("clearColor")));
    return vorl::sendSuper<ObjectRef>(BoardViewController::cls(), self, SEL_("init"));
}

ObjectRef BoardViewController_init(id self, SEL) {
    // init goes through initWithNibName:bundle: with nils, so both entry points make the pager.
    return objc::send<ObjectRef>(self, SEL_("initWithNibName:bundle:"), nullptr, nullptr);
}

void BoardViewController_viewDidLoad(id self, SEL cmd) {
    vorl::sendSuper(BoardViewController::cls(), self, cmd);
    ObjectRef view = ask(self, SEL_("view"));
    objc::send(view, SEL_("setBackgroundColor:"), ask(colorClass(), SEL_("dynamicBackgroundColor")));
    ObjectRef stop = vorl::newObject("UIBarButtonItem", SEL_("initWithBarButtonSystemItem:target:action:"),
                                     long{uikit::kBarButtonSystemItemStop}, self, SEL_("closePage"));
    // The tint is set only when the container sits in a navigation controller; without one, the
    // Stop item is still put on the navigation item.
    if (ObjectRef navigation = ask(self, SEL_("navigationController")))
        objc::send(ask(navigation, SEL_("navigationBar")), SEL_("setTintColor:"),
                   ask(colorClass(), SEL_("dynamicTextColor")));
    objc::send(ask(self, SEL_("navigationItem")), SEL_("setRightBarButtonItem:"), stop);

    ObjectRef pager = ask(self, SEL_("pageViewController"));
    ObjectRef pagerView = ask(pager, SEL_("view"));
    // The pager becomes a child controller before its view is inserted and constrained.
    objc::send(self, SEL_("addChildViewController:"), pager);
    objc::send(view, SEL_("addSubview:"), pagerView);
    activate(objc::send<ObjectRef>(ask(pagerView, SEL_("centerXAnchor")), SEL_("constraintEqualToAnchor:"),
                                   ask(view, SEL_("centerXAnchor"))));
    // For example, a width of 375 points when the view loads becomes a constant 375-point width; a
    // later resize or rotation leaves it at 375.
    double width = objc::send<CGRect>(view, SEL_("bounds")).size.width;  // fixed at this moment
    activate(objc::send<ObjectRef>(ask(pagerView, SEL_("widthAnchor")), SEL_("constraintEqualToConstant:"), width));
    ObjectRef margins = ask(view, SEL_("layoutMarginsGuide"));
    activate(objc::send<ObjectRef>(ask(pagerView, SEL_("topAnchor")), SEL_("constraintEqualToAnchor:"),
                                   ask(margins, SEL_("topAnchor"))));
    // A constant of 2.0 puts the pager's bottom edge 2 points below the bottom layout margin.
    activate(objc::send<ObjectRef>(ask(pagerView, SEL_("bottomAnchor")), SEL_("constraintEqualToAnchor:constant:"),
                                   ask(margins, SEL_("bottomAnchor")), 2.0));
}

// The tour has gone for good: the pager's timer must not keep it alive and stepping.
void closeTour(id self) { objc::send(ask(self, SEL_("pageViewController")), SEL_("closeTour")); }

void BoardViewController_closePage(id self, SEL) {
    // The tour is stopped before the dismissal is requested.
    closeTour(self);
    objc::send(self, SEL_("dismissViewControllerAnimated:completion:"), true, nullptr);
}

// A pop (the back button) takes the container out of its navigation stack before it disappears.
void BoardViewController_viewWillDisappear(id self, SEL cmd, bool animated) {
    vorl::sendSuper(BoardViewController::cls(), self, cmd, animated);
    // A container that is still in its stack, such as when another screen is pushed over it, keeps
    // its parent, and its tour keeps running.
    if (!ask(self, SEL_("parentViewController"))) closeTour(self);
}

ObjectRef BoardViewController_pageViewController(id self, SEL) {
    // closePage, closeTour and viewDidLoad all reach the pager through this getter rather than the
    // field directly.
    return objc::self<BoardViewController>(self).pageViewController;
}

}  // namespace

void vorl::defineBoardViewController() {
    objc::ClassBuilder("BoardViewController", "UIViewController")
        .instances<BoardViewController>()
        .method("init", &BoardViewController_init)
        .method("initWithNibName:bundle:", &BoardViewController_initWithNibNameBundle)
        .method("viewDidLoad", &BoardViewController_viewDidLoad)
        .method("viewWillDisappear:", &BoardViewController_viewWillDisappear)
        .method("closePage", &BoardViewController_closePage)
        .method("pageViewController", &BoardViewController_pageViewController)
        .build();
}
