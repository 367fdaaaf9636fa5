/*
 * Checks modal presentation and dismissal between recording screens: the presented and presenting
 * links, the appearance callbacks and completions that finish on drain, when the presenter leaves
 * the screen, refused presentations, presentation through a container, and ownership. present,
 * dismiss, presentedOf, presentingOf and completion come from the shared support. A completion
 * appears as its label in screenEvents, so its order against the callbacks can be checked.
 * Table-driven tests call UIApplication::reset at the end of each case so that one case's window
 * and presentations do not meet the next.
 */
#include <algorithm>
#include <map>

#include "UIKitTestSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIKitError.h"
#include "platform/uikit/UINavigationController.h"

using objc::ObjectRef;
using objc::Ref;
using Events = std::vector<std::string>;

namespace {

class PresentationTest : public UIKitTest {};

// The links are set before present returns, and the modal's view loads and gets viewWillAppear at
// once; viewDidAppear and then the completion follow only on drain.
TEST_F(PresentationTest, LinksChangeAtOnceAndTheTransitionEndsOnTheMainQueue) {
    auto root = screen("Root");
    showInWindow(root);
    auto modal = screen("Modal");

    present(root, modal, completion("done"));
    EXPECT_EQ(presentedOf(root).get(), modal.get());
    EXPECT_EQ(presentingOf(modal).get(), root.get());
    EXPECT_EQ(screenEvents(), (Events{"Modal.viewDidLoad", "Modal.viewWillAppear"}))
        << "the view loads on first use and the rest waits for the transition";

    drain();
    EXPECT_EQ(screenEvents(), (Events{"Modal.viewDidLoad", "Modal.viewWillAppear", "Modal.viewDidAppear", "done"}));
    EXPECT_TRUE(modal->view->window()) << "a presented screen's view is in the window";
    EXPECT_TRUE(transcriptHas("screen: presented Modal (RecordingViewController) on Root (RecordingViewController)"));
}

TEST_F(PresentationTest, OnlyAFullScreenPresentationTakesThePresenterOffScreen) {
    struct Case {
        const char* system;
        long style;  // -1: leave the default
        bool presenterDisappears;
    };
    const Case cases[] = {
        {"16.0", -1, false},  // automatic: a page sheet
        {"12.0", -1, true},   // full screen before iOS 13
        {"16.0", 0, true},
        {"16.0", 5, false},  // over full screen: the presenter stays beneath
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " style " + std::to_string(c.style));
        // The system version is set on the shared device in each case, before the screens are
        // made, because the default style's effect depends on it, as the rows show.
        platform::Device::shared().systemVersion = c.system;
        auto root = screen("Root");
        showInWindow(root);
        auto modal = screen("Modal");
        // -1 keeps the default style; any other value is set on the modal before it is presented.
        if (c.style >= 0) objc::send(modal, SEL_("setModalPresentationStyle:"), c.style);

        present(root, modal);
        drain();
        dismiss(root);
        drain();
        Events rootEvents;
        // Only the root's entries count. When the presenter leaves the screen, it hears disappear
        // on present and appear on dismiss, four entries in all; otherwise it hears none.
        for (auto& e : screenEvents())
            if (e.starts_with("Root.")) rootEvents.push_back(e);
        Events expected;
        if (c.presenterDisappears)
            expected = {"Root.viewWillDisappear", "Root.viewDidDisappear", "Root.viewWillAppear", "Root.viewDidAppear"};
        EXPECT_EQ(rootEvents, expected);
        UIApplication::reset();
    }
}

TEST_F(PresentationTest, OverFullScreenLeavesThePresenterInPlaceBeneath) {
    auto root = screen("Root");
    showInWindow(root);
    auto modal = screen("Modal");
    objc::send(modal, SEL_("setModalPresentationStyle:"), long{uikit::kModalOverFullScreen});

    present(root, modal);
    drain();
    ASSERT_TRUE(root->view->window());
    // Both views share one window, since the presenter is not removed.
    EXPECT_EQ(root->view->window().get(), modal->view->window().get());
    auto& layers = window->subviews();
    // Finds a view among the window's subviews; a later position lies on top.
    auto at = [&](UIView* v) {
        return std::find_if(layers.begin(), layers.end(), [&](auto& l) { return l.get() == v; });
    };
    EXPECT_LT(at(root->view.get()), at(modal->view.get())) << "the presented screen lies over the presenter";

    // The modal dismisses itself, since it presents nothing.
    dismiss(modal);
    drain();
    EXPECT_TRUE(root->view->window());
    EXPECT_FALSE(modal->view->window());
    EXPECT_EQ(screenEvents(), (Events{"Modal.viewDidLoad", "Modal.viewWillAppear", "Modal.viewDidAppear",
                                      "Modal.viewWillDisappear", "Modal.viewDidDisappear"}))
        << "the presenter is told nothing either way";
}

TEST_F(PresentationTest, PresentingWhileAlreadyPresentingWarnsAndPresentsNothing) {
    auto root = screen("Root");
    showInWindow(root);
    auto first = screen("First");
    auto second = screen("Second");
    // The first presentation is not drained, so the refusal below happens while it is still in
    // progress.
    present(root, first);

    present(root, second, completion("second shown"));
    drain();
    // The refused presentation leaves the first in place, links nothing to Second, loads none of
    // its view and never runs its completion.
    EXPECT_EQ(presentedOf(root).get(), first.get());
    EXPECT_FALSE(presentingOf(second));
    EXPECT_FALSE(second->view) << "nothing of the refused screen is loaded";
    EXPECT_TRUE(std::find(screenEvents().begin(), screenEvents().end(), "second shown") == screenEvents().end());
    EXPECT_TRUE(
        transcriptHas("console: Warning: Attempt to present Second (RecordingViewController) on Root "
                      "(RecordingViewController) which is already presenting First (RecordingViewController)"));
}

TEST_F(PresentationTest, AChildPresentsThroughItsContainer) {
    auto tabs = objc::makeObject(objc::requireClass("UITabBarController"));
    auto feed = screen("Feed");
    auto other = screen("Other");
    objc::send(tabs, SEL_("setViewControllers:"), NSArray::make({feed, other}));
    showInWindow(tabs);
    auto modal = screen("Modal");

    // Feed, a child of the tab bar, presents through it: both report Modal as presented, and
    // Modal's presenter is the tab bar.
    present(feed, modal);
    EXPECT_EQ(presentedOf(tabs).get(), modal.get()) << "the tab bar presents for its children";
    EXPECT_EQ(presentedOf(feed).get(), modal.get());
    EXPECT_EQ(presentingOf(modal).get(), tabs.get());

    // Other shares the tab bar's context, so a second presentation from it is refused with the
    // warning.
    present(other, screen("Another"));
    EXPECT_TRUE(transcriptHas("which is already presenting Modal")) << "one presentation per context";
}

TEST_F(PresentationTest, PresentedIsHeldStronglyAndPresentingWeakly) {
    objc::WeakRef<UIViewController> modalWatch;
    Ref<UIViewController> modal = screen("Modal");
    {
        // Inside this scope, root is the last strong reference to the presenter. Releasing it
        // frees the presenter, and the presented screen's link then reads nil.
        auto root = screen("Root");
        objc::WeakRef<UIViewController> rootWatch(root);
        modalWatch = modal;
        present(root, modal);
        drain();
        EXPECT_EQ(presentingOf(modal).get(), root.get());
        root = nullptr;
        EXPECT_FALSE(rootWatch.lock()) << "the presented screen does not keep its presenter";
    }
    EXPECT_FALSE(presentingOf(modal));

    // With the test's reference dropped, only the presenter keeps the modal alive. Dismiss holds
    // it until drain ends the transition, after which it is released.
    auto root = screen("Root");
    present(root, modal);
    modal = nullptr;
    ASSERT_TRUE(modalWatch.lock()) << "the presenter keeps what it presents";
    dismiss(root);
    EXPECT_TRUE(modalWatch.lock()) << "kept until the transition is over";
    drain();
    EXPECT_FALSE(modalWatch.lock());
}

// Root presents A, A presents B, B presents C.
struct Chain {
    Ref<UIViewController> root, a, b, c;
};

TEST_F(PresentationTest, DismissRemovesWhatTheReceiverPresentedOrTheReceiverWithEverythingAbove) {
    // left lists the titles along the presented chain from the root, bottom first.
    struct Case {
        const char* receiver;
        std::vector<const char*> left;  // the presented chain that stays, bottom first
    };
    const Case cases[] = {
        {"Root", {}},
        {"A", {"A"}},       // A dismisses B and C
        {"B", {"A", "B"}},  // B dismisses C
        {"C", {"A", "B"}},  // C presents nothing: it dismisses itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiver);
        Chain chain{screen("Root"), screen("A"), screen("B"), screen("C")};
        showInWindow(chain.root);
        present(chain.root, chain.a);
        present(chain.a, chain.b);
        present(chain.b, chain.c);
        drain();
        screenEvents().clear();
        std::map<std::string, Ref<UIViewController>> byName{
            {"Root", chain.root}, {"A", chain.a}, {"B", chain.b}, {"C", chain.c}};

        // Whichever screen dismisses, the completion is logged last and only after the drain.
        dismiss(byName[c.receiver], completion("done"));
        EXPECT_TRUE(std::find(screenEvents().begin(), screenEvents().end(), "done") == screenEvents().end())
            << "the completion waits for the main queue";
        drain();
        EXPECT_EQ(screenEvents().back(), "done");
        std::vector<std::string> left;
        // Walks the presented links from the root until one is nil.
        for (ObjectRef vc = presentedOf(chain.root); vc; vc = presentedOf(vc))
            left.push_back(objc::textOf(objc::send<ObjectRef>(vc, SEL_("title"))));
        EXPECT_EQ(left, std::vector<std::string>(c.left.begin(), c.left.end()));
        UIApplication::reset();
    }
}

TEST_F(PresentationTest, DismissalGoesTopFirst) {
    Chain chain{screen("Root"), screen("A"), screen("B"), nullptr};
    showInWindow(chain.root);
    present(chain.root, chain.a);
    present(chain.a, chain.b);
    drain();
    screenEvents().clear();

    dismiss(chain.root);
    drain();
    // Dismissing from the root takes B, the top, first: both will-callbacks come before both
    // did-callbacks, B's before A's, and the transcript logs B's dismissal before A's.
    EXPECT_EQ(screenEvents(),
              (Events{"B.viewWillDisappear", "A.viewWillDisappear", "B.viewDidDisappear", "A.viewDidDisappear"}));
    auto lines = transcript();
    auto b = std::find(lines.begin(), lines.end(), "screen: dismissed B (RecordingViewController)");
    auto a = std::find(lines.begin(), lines.end(), "screen: dismissed A (RecordingViewController)");
    ASSERT_NE(b, lines.end());
    EXPECT_LT(b, a);
}

TEST_F(PresentationTest, AScreenInAPresentedNavigationControllerDismissesTheWholeStack) {
    auto root = screen("Root");
    showInWindow(root);
    auto settings = screen("Settings");
    auto nav = objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                     SEL_("initWithRootViewController:"), settings);
    present(root, nav);
    auto tour = screen("Tour");
    objc::send(nav, SEL_("pushViewController:animated:"), tour, true);
    drain();

    // Tour was pushed, not presented, and presents nothing. Its dismissal removes the navigation
    // controller that holds it, so the root has no presented screen left.
    dismiss(tour);
    drain();
    EXPECT_FALSE(presentedOf(root));
}

TEST_F(PresentationTest, DismissingWithNothingPresentedStillRunsTheCompletion) {
    auto root = screen("Root");
    showInWindow(root);
    // Nothing is presented, yet the completion is still queued and runs only after drain.
    dismiss(root, completion("done"));
    EXPECT_TRUE(screenEvents().empty());
    drain();
    EXPECT_EQ(screenEvents(), (Events{"done"}));
}

TEST_F(PresentationTest, PresentingNilOrAScreenAlreadyInUseIsRefused) {
    auto root = screen("Root");
    showInWindow(root);
    auto other = screen("Other");
    // Each refused presentation throws: nil, the window's root, a screen presenting itself, and a
    // screen already presented by another. The successful present in between shows the root's link
    // is kept.
    EXPECT_THROW(present(other, nullptr), uikit::UIKitException);
    EXPECT_THROW(present(other, root), uikit::UIKitException) << "the window's root is on screen";
    EXPECT_THROW(present(root, root), uikit::UIKitException);
    present(root, other);
    EXPECT_THROW(present(screen("Elsewhere"), other), uikit::UIKitException) << "already presented";
    EXPECT_EQ(presentedOf(root).get(), other.get());
}

}  // namespace
