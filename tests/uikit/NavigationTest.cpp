/*
 * Exercises the navigation stack, bar button items, the back button, child view controller
 * containment, the navigation bar's tint and a tab bar with no selection, all through Objective-C
 * messages sent with objc::send. The fixture's helpers wrap the common messages. The tests read
 * lifecycle callbacks from the shared screenEvents log and clear it before each step they check.
 * Bar button taps land in file-level lists filled by classes built at startup through
 * ClassRegistration or, in one test, at run time; each test clears its list first. Animated
 * transitions finish only after drain, so each ordered callback check follows a drain.
 */
#include "UIKitTestSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIKitError.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"

using objc::ObjectRef;
using objc::Ref;
using Events = std::vector<std::string>;

namespace {

class NavigationTest : public UIKitTest {
protected:
    // Allocates and initialises a navigation controller whose stack holds only root; the returned
    // reference owns it.
    static ObjectRef navigationWith(id root) {
        return objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                     SEL_("initWithRootViewController:"), root);
    }
    static void push(id nav, id vc) { objc::send(nav, SEL_("pushViewController:animated:"), vc, true); }
    static ObjectRef pop(id nav) { return objc::send<ObjectRef>(nav, SEL_("popViewControllerAnimated:"), true); }
    // Reads viewControllers bottom of the stack first and collects each screen's title, so First
    // under Second gives {First, Second}.
    static std::vector<std::string> titles(id nav) {
        std::vector<std::string> out;
        ObjectRef list = objc::send<ObjectRef>(nav, SEL_("viewControllers"));
        for (auto& vc : objc::as<NSArray>(list.get())->items)
            out.push_back(objc::textOf(objc::send<ObjectRef>(vc, SEL_("title"))));
        return out;
    }
};

TEST_F(NavigationTest, PushAndPopMoveTheTopWithItsAppearanceCallbacks) {
    auto first = screen("First");
    auto nav = navigationWith(first);
    showInWindow(nav);
    auto second = screen("Second");

    // The stack, topViewController and the pushed screen's navigationController link all change as
    // soon as the push returns; only the appearance callbacks wait for drain.
    push(nav, second);
    EXPECT_EQ(titles(nav), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(objc::send<ObjectRef>(nav, SEL_("topViewController")).get(), second.get());
    EXPECT_EQ(objc::send<ObjectRef>(second, SEL_("navigationController")).get(), nav.get());
    // After the transition both will-callbacks come before either did-callback, and Second's view
    // loads first because the push is its first use.
    drain();
    EXPECT_EQ(screenEvents(), (Events{"Second.viewDidLoad", "First.viewWillDisappear", "Second.viewWillAppear",
                                      "First.viewDidDisappear", "Second.viewDidAppear"}));
    EXPECT_TRUE(second->view->window());
    EXPECT_FALSE(first->view->window()) << "only the top screen's view is shown";

    // Cleared so the next check sees only the pop's callbacks.
    screenEvents().clear();
    // pop returns the screen it removed, and afterwards that screen's navigationController link is
    // cleared.
    EXPECT_EQ(pop(nav).get(), second.get());
    drain();
    EXPECT_EQ(screenEvents(), (Events{"Second.viewWillDisappear", "First.viewWillAppear", "Second.viewDidDisappear",
                                      "First.viewDidAppear"}));
    EXPECT_FALSE(objc::send<ObjectRef>(second, SEL_("navigationController")));
    // With only the root left, pop returns nil and the stack keeps its one entry.
    EXPECT_FALSE(pop(nav)) << "the root stays";
    // The transcript names each screen by title and class; screen() makes RecordingViewController
    // instances.
    EXPECT_TRUE(transcriptHas("screen: pushed Second (RecordingViewController)"));
    EXPECT_TRUE(transcriptHas("screen: popped Second (RecordingViewController)"));
}

TEST_F(NavigationTest, PushingAScreenAlreadyInUseOrANavigationControllerIsRefused) {
    auto first = screen("First");
    auto nav = navigationWith(first);
    EXPECT_THROW(push(nav, first), uikit::UIKitException);
    EXPECT_THROW(push(nav, nullptr), uikit::UIKitException);
    EXPECT_THROW(push(nav, navigationWith(screen("Inner"))), uikit::UIKitException);
    // None of the three refused pushes changed the stack, which still holds only the root.
    EXPECT_EQ(titles(nav), (std::vector<std::string>{"First"}));
}

TEST_F(NavigationTest, VisibleControllerIsWhatIsPresentedOverTheStackElseItsTop) {
    auto first = screen("First");
    auto nav = navigationWith(first);
    showInWindow(nav);
    EXPECT_EQ(objc::send<ObjectRef>(nav, SEL_("visibleViewController")).get(), first.get());
    auto modal = screen("Modal");
    // The modal is presented on the stack's top screen, not on the navigation controller, yet
    // visibleViewController reports it.
    present(first, modal);
    EXPECT_EQ(objc::send<ObjectRef>(nav, SEL_("visibleViewController")).get(), modal.get());
}

TEST_F(NavigationTest, NavigationItemShowsTheScreenTitleUnlessGivenOneAndCarriesABarButton) {
    auto vc = screen("Inbox");
    // navigationItem is made on first request and the same object comes back later; its title
    // follows the screen's title until setTitle: gives it one of its own.
    ObjectRef item = objc::send<ObjectRef>(vc, SEL_("navigationItem"));
    EXPECT_EQ(item.get(), objc::send<ObjectRef>(vc, SEL_("navigationItem")).get()) << "one item per screen";
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(item, SEL_("title"))), "Inbox");
    objc::send(item, SEL_("setTitle:"), objc::str("Messages"));
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(item, SEL_("title"))), "Messages");

    // The button stores vc as target and dismissViewControllerAnimated:completion: as action;
    // nothing taps it here, and the test checks only that the item keeps it as its right button.
    ObjectRef button = objc::send<ObjectRef>(objc::send<ObjectRef>(UIBarButtonItem::cls(), SEL_("alloc")),
                                             SEL_("initWithTitle:style:target:action:"), objc::str("Close"), 0L, vc,
                                             SEL_("dismissViewControllerAnimated:completion:"));
    objc::send(item, SEL_("setRightBarButtonItem:"), button);
    EXPECT_EQ(objc::send<ObjectRef>(item, SEL_("rightBarButtonItem")).get(), button.get());
}

// Taps record their sender here.
std::vector<id>& taps() {
    static std::vector<id> list;
    return list;
}
// Implementations for the two actions: tapped: records the sender it receives, while tapped takes
// none and records nullptr, so the list shows which form ran.
void tapped(id, SEL, id sender) { taps().push_back(sender); }
void tappedWithoutSender(id, SEL) { taps().push_back(nullptr); }
// Builds BarButtonTarget, an NSObject subclass answering tapped: and tapped; the registration
// names the same superclass the builder derives from.
objc::ClassRegistration targetClass("NSObject", [] {
    objc::ClassBuilder("BarButtonTarget", "NSObject")
        .method("tapped:", &tapped)
        .method("tapped", &tappedWithoutSender)
        .build();
});

TEST_F(NavigationTest, TappingABarButtonSendsItsActionToAWeaklyHeldTarget) {
    taps().clear();
    auto target = objc::makeObject(objc::requireClass("BarButtonTarget"));
    // Makes a system bar button item aimed at target, with the action selector registered from its
    // name, and wraps it as a typed reference.
    auto make = [&](const char* action) {
        auto item = objc::send<ObjectRef>(objc::send<ObjectRef>(UIBarButtonItem::cls(), SEL_("alloc")),
                                          SEL_("initWithBarButtonSystemItem:target:action:"), 14L, target,
                                          sel_registerName(action));
        return Ref<UIBarButtonItem>(objc::as<UIBarButtonItem>(item.get()));
    };
    auto withSender = make("tapped:");
    auto withoutSender = make("tapped");
    // No title is passed, so the shown title comes from the system item itself.
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(withSender, SEL_("title"))), "Stop");

    // The one-argument action receives the item as its sender and the no-argument action records
    // nullptr, giving {withSender, nullptr}.
    uikit::tapBarButtonItem(withSender.get());
    uikit::tapBarButtonItem(withoutSender.get());
    EXPECT_EQ(taps(), (std::vector<id>{withSender.get(), nullptr}));

    // Dropping the test's only reference releases the target, since the item holds it weakly; the
    // next tap delivers nothing and the list stays at two entries.
    target = nullptr;
    uikit::tapBarButtonItem(withSender.get());
    EXPECT_EQ(taps().size(), 2u) << "a target that is gone receives nothing";
}

TEST_F(NavigationTest, BarButtonItemsTakeATitleAndStyleOrASystemItem) {
    // title selects the initialiser: with a title, styleOrSystemItem is passed as the style; with
    // nullptr, it is passed as the system item. shownTitle and style are what the item must report
    // back.
    struct Case {
        const char* title;  // nullptr: a system item
        long styleOrSystemItem;
        const char* shownTitle;
        long style;
    };
    const Case cases[] = {
        {"Save", uikit::kBarButtonItemStyleDone, "Save", 2},
        {"Close", uikit::kBarButtonItemStylePlain, "Close", 0},
        {nullptr, uikit::kBarButtonSystemItemStop, "Stop", 0},  // an X on a device, named "Stop"
        {nullptr, uikit::kBarButtonSystemItemDone, "Done", 2},  // the system's Done item is bold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownTitle);
        // One allocation per case, consumed by whichever initialiser the case picks.
        ObjectRef alloc = objc::send<ObjectRef>(UIBarButtonItem::cls(), SEL_("alloc"));
        // A nil target and a null action are accepted, so the item can be built with nothing to
        // call.
        ObjectRef item = c.title ? objc::send<ObjectRef>(alloc, SEL_("initWithTitle:style:target:action:"),
                                                         objc::str(c.title), c.styleOrSystemItem, id{}, SEL{})
                                 : objc::send<ObjectRef>(alloc, SEL_("initWithBarButtonSystemItem:target:action:"),
                                                         c.styleOrSystemItem, id{}, SEL{});
        EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(item, SEL_("title"))), c.shownTitle);
        EXPECT_EQ(objc::send<long>(item, SEL_("style")), c.style);
    }
}

// Each tap on the run-time target appends its receiver's class name and the sender's title, joined
// by an arrow.
std::vector<std::string>& closes() {
    static std::vector<std::string> list;
    return list;
}
// Reads the class from the receiving object and the title from the sender, so a tap on the Close
// item gives RuntimeCloseTarget <- Close, which shows that both the receiver and the sender are
// the expected objects.
void closeTapped(id self, SEL, id sender) {
    closes().push_back(std::string(class_getName(object_getClass(self))) + " <- " +
                       objc::textOf(objc::send<ObjectRef>(sender, SEL_("title"))));
}

TEST_F(NavigationTest, ATapReachesATargetWhoseClassIsMadeAtRunTime) {
    closes().clear();
    // static, so the class is built only on the first pass through this test body, for example
    // when tests repeat; later passes reuse it.
    static Class made = objc::ClassBuilder("RuntimeCloseTarget", "NSObject").method("close:", &closeTapped).build();
    auto target = objc::makeObject(made);
    ObjectRef item = objc::send<ObjectRef>(objc::send<ObjectRef>(UIBarButtonItem::cls(), SEL_("alloc")),
                                           SEL_("initWithTitle:style:target:action:"), objc::str("Close"),
                                           long{uikit::kBarButtonItemStyleDone}, target, SEL_("close:"));
    uikit::tapBarButtonItem(objc::as<UIBarButtonItem>(item.get()));
    EXPECT_EQ(closes(), (std::vector<std::string>{"RuntimeCloseTarget <- Close"}));
}

TEST_F(NavigationTest, BackPopsTheTopAndTheScreenBeneathAppearsAgain) {
    auto first = screen("First");
    auto nav = navigationWith(first);
    showInWindow(nav);
    push(nav, screen("Second"));
    push(nav, screen("Third"));
    drain();
    screenEvents().clear();

    // tapBack reports true when it popped a screen; popping Third leaves First and Second, and
    // Second appears again.
    EXPECT_TRUE(uikit::tapBack(objc::as<UINavigationController>(nav.get())));
    drain();
    EXPECT_EQ(titles(nav), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(screenEvents(), (Events{"Third.viewWillDisappear", "Second.viewWillAppear", "Third.viewDidDisappear",
                                      "Second.viewDidAppear"}));

    screenEvents().clear();
    EXPECT_TRUE(uikit::tapBack(objc::as<UINavigationController>(nav.get())));
    drain();
    EXPECT_EQ(screenEvents(), (Events{"Second.viewWillDisappear", "First.viewWillAppear", "Second.viewDidDisappear",
                                      "First.viewDidAppear"}))
        << "the root appears again too";
    EXPECT_TRUE(first->view->window());

    screenEvents().clear();
    // With only the root left there is nothing to pop: false, no callbacks and an unchanged stack.
    EXPECT_FALSE(uikit::tapBack(objc::as<UINavigationController>(nav.get()))) << "the root has no back button";
    drain();
    EXPECT_TRUE(screenEvents().empty());
    EXPECT_EQ(titles(nav), (std::vector<std::string>{"First"}));
}

// A recording screen that also logs its moves between parents, as
// "<title>.willMove:<parent title or nil>".
void logMove(id self, const char* what, id parent) {
    screenEvents().push_back(objc::textOf(objc::send<ObjectRef>(self, SEL_("title"))) + "." + what + ":" +
                             (parent ? objc::textOf(objc::send<ObjectRef>(parent, SEL_("title"))) : "nil"));
}
// Installed as willMoveToParentViewController: and didMoveToParentViewController: on the subclass;
// they only log and send nothing on to the superclass.
void willMove(id self, SEL, id parent) { logMove(self, "willMove", parent); }
void didMove(id self, SEL, id parent) { logMove(self, "didMove", parent); }
// Registered under RecordingViewController, the superclass the builder derives from, just as the
// target class above is registered under NSObject.
objc::ClassRegistration childClass("RecordingViewController", [] {
    objc::ClassBuilder("ChildRecordingViewController", "RecordingViewController")
        .method("willMoveToParentViewController:", &willMove)
        .method("didMoveToParentViewController:", &didMove)
        .build();
});

class ChildViewControllerTest : public NavigationTest {
protected:
    // Creates the logging subclass directly and sets its title, since screen() makes a plain
    // recording screen.
    static Ref<UIViewController> child(const std::string& title) {
        auto vc = objc::makeObject(objc::requireClass("ChildRecordingViewController"));
        objc::send(vc, SEL_("setTitle:"), objc::str(title));
        return Ref<UIViewController>(objc::as<UIViewController>(vc.get()));
    }
    // Same as titles, but reads childViewControllers, so it works for any parent.
    static std::vector<std::string> childTitles(id vc) {
        std::vector<std::string> out;
        ObjectRef list = objc::send<ObjectRef>(vc, SEL_("childViewControllers"));
        for (auto& c : objc::as<NSArray>(list.get())->items)
            out.push_back(objc::textOf(objc::send<ObjectRef>(c, SEL_("title"))));
        return out;
    }
    static void add(id parent, id c) { objc::send(parent, SEL_("addChildViewController:"), c); }
    static void removeFromParent(id c) { objc::send(c, SEL_("removeFromParentViewController")); }
    static ObjectRef parentOf(id c) { return objc::send<ObjectRef>(c, SEL_("parentViewController")); }
};

TEST_F(ChildViewControllerTest, AddingAndRemovingLinkTheChildAndTellItAsUIKitDoes) {
    auto parent = screen("Parent");
    auto a = child("A");
    auto b = child("B");

    // addChildViewController: sends willMoveToParentViewController: with the new parent itself but
    // leaves didMove to the caller, which the next statement does.
    add(parent, a);
    objc::send(a, SEL_("didMoveToParentViewController:"), parent.get());  // the caller's part
    add(parent, b);
    EXPECT_EQ(childTitles(parent), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(parentOf(a).get(), parent.get());
    // The log shows that split: A gets both calls, while B, whose caller skipped didMove, gets
    // only the first.
    EXPECT_EQ(screenEvents(), (Events{"A.willMove:Parent", "A.didMove:Parent", "B.willMove:Parent"}));

    screenEvents().clear();
    // A is already Parent's child, so there is no callback and no second entry in the list.
    add(parent, a);
    EXPECT_TRUE(screenEvents().empty()) << "adding a child again changes nothing";
    EXPECT_EQ(childTitles(parent), (std::vector<std::string>{"A", "B"}));

    objc::send(a, SEL_("willMoveToParentViewController:"), nullptr);  // the caller's part
    // removeFromParentViewController sends didMove with nil itself; the willMove with nil came
    // from the statement above.
    removeFromParent(a);
    EXPECT_EQ(childTitles(parent), (std::vector<std::string>{"B"}));
    EXPECT_FALSE(parentOf(a));
    EXPECT_EQ(screenEvents(), (Events{"A.willMove:nil", "A.didMove:nil"}));

    screenEvents().clear();
    removeFromParent(a);
    EXPECT_TRUE(screenEvents().empty()) << "a controller without a parent is not told again";

    auto other = screen("Other");
    // Adding B, still Parent's child, to Other first detaches it from Parent, which sends didMove
    // with nil, then sends willMove with Other; Parent is left with no children.
    add(other, b);
    EXPECT_EQ(screenEvents(), (Events{"B.didMove:nil", "B.willMove:Other"})) << "a child moves from its old parent";
    EXPECT_TRUE(childTitles(parent).empty());
    EXPECT_EQ(parentOf(b).get(), other.get());
}

// Each refused add throws a UIKitException: nil, the parent itself, and Parent under its own child
// Inner, which would form a cycle. The lists checked afterwards show no refused add left a link
// behind.
TEST_F(ChildViewControllerTest, AChildCannotBeNilItsParentOrItsOwnAncestor) {
    auto parent = screen("Parent");
    auto inner = child("Inner");
    add(parent, inner);
    EXPECT_THROW(add(parent, nullptr), uikit::UIKitException);
    EXPECT_THROW(add(parent, parent), uikit::UIKitException);
    EXPECT_THROW(add(inner, parent), uikit::UIKitException);
    EXPECT_EQ(childTitles(parent), (std::vector<std::string>{"Inner"}));
    EXPECT_TRUE(childTitles(inner).empty());
}

TEST_F(ChildViewControllerTest, ChildrenWhoseViewsAreShownFollowTheParentsAppearance) {
    auto parent = screen("Parent");
    auto shown = child("Shown");
    auto offView = child("OffView");
    for (auto& c : {shown, offView}) add(parent, c);
    // A plain 10-by-10 view goes into the parent's view first, so the child's view will sit two
    // levels below the parent's view rather than directly in it.
    parent->loadedView()->addSubview(UIView::make(CGRectMake(0, 0, 10, 10)).get());
    // Only Shown's view enters the parent's hierarchy; OffView's view is never added.
    parent->view->subviews().back()->addSubview(shown->loadedView());
    // Cleared so loading and moving entries do not mix into the checks below.
    screenEvents().clear();

    auto nav = navigationWith(parent);
    showInWindow(nav);
    push(nav, screen("Next"));
    drain();
    // Shown's callbacks follow the parent's each time even though its view is nested, while
    // OffView, whose view is not shown, hears nothing.
    EXPECT_EQ(screenEvents(),
              (Events{"Next.viewDidLoad", "Parent.viewWillDisappear", "Shown.viewWillDisappear", "Next.viewWillAppear",
                      "Parent.viewDidDisappear", "Shown.viewDidDisappear", "Next.viewDidAppear"}));

    screenEvents().clear();
    pop(nav);
    drain();
    EXPECT_EQ(screenEvents(), (Events{"Next.viewWillDisappear", "Parent.viewWillAppear", "Shown.viewWillAppear",
                                      "Next.viewDidDisappear", "Parent.viewDidAppear", "Shown.viewDidAppear"}));
}

// Pushing fills the stack and childViewControllers alike. Removing a pushed screen from its parent
// takes it off the stack and clears its navigationController.
TEST_F(ChildViewControllerTest, ANavigationControllersChildrenAreItsStack) {
    auto nav = navigationWith(screen("First"));
    auto second = child("Second");
    push(nav, second);
    EXPECT_EQ(childTitles(nav), (std::vector<std::string>{"First", "Second"}));
    removeFromParent(second);
    EXPECT_EQ(titles(nav), (std::vector<std::string>{"First"}));
    EXPECT_FALSE(objc::send<ObjectRef>(second, SEL_("navigationController")));
}

TEST_F(NavigationTest, NavigationBarKeepsItsTintColour) {
    auto nav = navigationWith(screen("First"));
    ObjectRef bar = objc::send<ObjectRef>(nav, SEL_("navigationBar"));
    ASSERT_TRUE(bar);
    // The colour is compared with isEqual:, so the bar only needs to return an equal colour, not
    // the same object.
    ObjectRef red = objc::send<ObjectRef>(UIColor::cls(), SEL_("colorWithRed:green:blue:alpha:"), 1.0, 0.0, 0.0, 1.0);
    objc::send(bar, SEL_("setTintColor:"), red);
    EXPECT_TRUE(objc::send<bool>(objc::send<ObjectRef>(bar, SEL_("tintColor")), SEL_("isEqual:"), red));
}

TEST_F(NavigationTest, ATabBarCanHaveNoSelection) {
    auto tabs = objc::makeObject(objc::requireClass("UITabBarController"));
    auto feed = screen("Feed");
    // Setting the tabs selects the first one, Feed, when none was chosen.
    objc::send(tabs, SEL_("setViewControllers:"), NSArray::make({feed, screen("Other")}));
    showInWindow(tabs);
    EXPECT_EQ(objc::send<ObjectRef>(tabs, SEL_("selectedViewController")).get(), feed.get());

    // A nil selection is accepted. The old tab's view leaves the window, and its disappearance
    // callbacks are already recorded without a drain.
    objc::send(tabs, SEL_("setSelectedViewController:"), nullptr);
    EXPECT_FALSE(objc::send<ObjectRef>(tabs, SEL_("selectedViewController")));
    EXPECT_FALSE(feed->view->window()) << "the old tab leaves the screen";
    EXPECT_EQ(screenEvents(), (Events{"Feed.viewWillDisappear", "Feed.viewDidDisappear"}));
}

}  // namespace
