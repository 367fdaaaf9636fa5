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
    static ObjectRef navigationWith(id root) {
        return objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                     SEL_("initWithRootViewController:"), root);
    }
    static void push(id nav, id vc) { objc::send(nav, SEL_("pushViewController:animated:"), vc, true); }
    static ObjectRef pop(id nav) { return objc::send<ObjectRef>(nav, SEL_("popViewControllerAnimated:"), true); }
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

    push(nav, second);
    EXPECT_EQ(titles(nav), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(objc::send<ObjectRef>(nav, SEL_("topViewController")).get(), second.get());
    EXPECT_EQ(objc::send<ObjectRef>(second, SEL_("navigationController")).get(), nav.get());
    drain();
    EXPECT_EQ(screenEvents(), (Events{"Second.viewDidLoad", "First.viewWillDisappear", "Second.viewWillAppear",
                                      "First.viewDidDisappear", "Second.viewDidAppear"}));
    EXPECT_TRUE(second->view->window.lock());
    EXPECT_FALSE(first->view->window.lock()) << "only the top screen's view is shown";

    screenEvents().clear();
    EXPECT_EQ(pop(nav).get(), second.get());
    drain();
    EXPECT_EQ(screenEvents(), (Events{"Second.viewWillDisappear", "First.viewWillAppear", "Second.viewDidDisappear",
                                      "First.viewDidAppear"}));
    EXPECT_FALSE(objc::send<ObjectRef>(second, SEL_("navigationController")));
    EXPECT_FALSE(pop(nav)) << "the root stays";
    EXPECT_TRUE(transcriptHas("screen: pushed Second (RecordingViewController)"));
    EXPECT_TRUE(transcriptHas("screen: popped Second (RecordingViewController)"));
}

TEST_F(NavigationTest, PushingAScreenAlreadyInUseOrANavigationControllerIsRefused) {
    auto first = screen("First");
    auto nav = navigationWith(first);
    EXPECT_THROW(push(nav, first), uikit::UIKitException);
    EXPECT_THROW(push(nav, nullptr), uikit::UIKitException);
    EXPECT_THROW(push(nav, navigationWith(screen("Inner"))), uikit::UIKitException);
    EXPECT_EQ(titles(nav), (std::vector<std::string>{"First"}));
}

TEST_F(NavigationTest, VisibleControllerIsWhatIsPresentedOverTheStackElseItsTop) {
    auto first = screen("First");
    auto nav = navigationWith(first);
    showInWindow(nav);
    EXPECT_EQ(objc::send<ObjectRef>(nav, SEL_("visibleViewController")).get(), first.get());
    auto modal = screen("Modal");
    present(first, modal);
    EXPECT_EQ(objc::send<ObjectRef>(nav, SEL_("visibleViewController")).get(), modal.get());
}

TEST_F(NavigationTest, NavigationItemShowsTheScreenTitleUnlessGivenOneAndCarriesABarButton) {
    auto vc = screen("Inbox");
    ObjectRef item = objc::send<ObjectRef>(vc, SEL_("navigationItem"));
    EXPECT_EQ(item.get(), objc::send<ObjectRef>(vc, SEL_("navigationItem")).get()) << "one item per screen";
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(item, SEL_("title"))), "Inbox");
    objc::send(item, SEL_("setTitle:"), objc::str("Messages"));
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(item, SEL_("title"))), "Messages");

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
void tapped(id, SEL, id sender) { taps().push_back(sender); }
void tappedWithoutSender(id, SEL) { taps().push_back(nullptr); }
objc::ClassRegistration targetClass("NSObject", [] {
    objc::ClassBuilder("BarButtonTarget", "NSObject")
        .method("tapped:", &tapped)
        .method("tapped", &tappedWithoutSender)
        .build();
});

TEST_F(NavigationTest, TappingABarButtonSendsItsActionToAWeaklyHeldTarget) {
    taps().clear();
    auto target = objc::makeObject(objc::requireClass("BarButtonTarget"));
    auto make = [&](const char* action) {
        auto item = objc::send<ObjectRef>(objc::send<ObjectRef>(UIBarButtonItem::cls(), SEL_("alloc")),
                                          SEL_("initWithBarButtonSystemItem:target:action:"), 14L, target,
                                          sel_registerName(action));
        return Ref<UIBarButtonItem>(objc::as<UIBarButtonItem>(item.get()));
    };
    auto withSender = make("tapped:");
    auto withoutSender = make("tapped");
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(withSender, SEL_("title"))), "Stop");

    uikit::tapBarButtonItem(withSender.get());
    uikit::tapBarButtonItem(withoutSender.get());
    EXPECT_EQ(taps(), (std::vector<id>{withSender.get(), nullptr}));

    target = nullptr;
    uikit::tapBarButtonItem(withSender.get());
    EXPECT_EQ(taps().size(), 2u) << "a target that is gone receives nothing";
}

TEST_F(NavigationTest, NavigationBarKeepsItsTintColour) {
    auto nav = navigationWith(screen("First"));
    ObjectRef bar = objc::send<ObjectRef>(nav, SEL_("navigationBar"));
    ASSERT_TRUE(bar);
    ObjectRef red = objc::send<ObjectRef>(UIColor::cls(), SEL_("colorWithRed:green:blue:alpha:"), 1.0, 0.0, 0.0, 1.0);
    objc::send(bar, SEL_("setTintColor:"), red);
    EXPECT_TRUE(objc::send<bool>(objc::send<ObjectRef>(bar, SEL_("tintColor")), SEL_("isEqual:"), red));
}

TEST_F(NavigationTest, ATabBarCanHaveNoSelection) {
    auto tabs = objc::makeObject(objc::requireClass("UITabBarController"));
    auto feed = screen("Feed");
    objc::send(tabs, SEL_("setViewControllers:"), NSArray::make({feed, screen("Other")}));
    showInWindow(tabs);
    EXPECT_EQ(objc::send<ObjectRef>(tabs, SEL_("selectedViewController")).get(), feed.get());

    objc::send(tabs, SEL_("setSelectedViewController:"), nullptr);
    EXPECT_FALSE(objc::send<ObjectRef>(tabs, SEL_("selectedViewController")));
    EXPECT_FALSE(feed->view->window.lock()) << "the old tab leaves the screen";
    EXPECT_EQ(screenEvents(), (Events{"Feed.viewWillDisappear", "Feed.viewDidDisappear"}));
}

}  // namespace
