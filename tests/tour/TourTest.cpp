// The feature tour on the virtual clock: pages from the decoded records, a
// forward step every 10 seconds with wrap-around, swipes that restart the
// countdown, and a tour that leaves nothing behind once it is closed.

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIPageViewController.h"
#include "tests/support/LibraryFixture.h"

namespace {

using objc::ObjectRef;

// A decoded tour record: its title is the page's heading.
ObjectRef recordTitle(id self, SEL) { return object_getIvarNamed(self, "title"); }
ObjectRef recordNothing(id, SEL) { return nullptr; }

objc::ClassRegistration recordClass("NSObject", [] {
    objc::ClassBuilder("TourRecordStub", "NSObject")
        .ivar("title")
        .method("title", &recordTitle)
        .method("subheading", &recordNothing)
        .method("imageURL", &recordNothing)
        .build();
});

ObjectRef records(int count) {
    std::vector<ObjectRef> list;
    for (int i = 1; i <= count; ++i) {
        ObjectRef record = objc::makeObject(objc::requireClass("TourRecordStub"));
        object_setIvarNamed(record, "title", objc::str("Page " + std::to_string(i)));
        list.push_back(record);
    }
    return NSArray::make(list);
}

class TourTest : public LibraryFixture {
protected:
    // The host's screen, a navigation controller presented over it, and the
    // tour pushed on it, as the settings page pushes it.
    void openTour() {
        ObjectRef host = objc::makeObject(objc::requireClass("UIViewController"));
        window = objc::make<UIWindow>(UIWindow::cls());
        objc::send(window, SEL_("setRootViewController:"), host);
        objc::send(window, SEL_("makeKeyAndVisible"));
        ObjectRef settings = objc::makeObject(objc::requireClass("UIViewController"));
        objc::send(settings, SEL_("setTitle:"), objc::str("Settings"));
        navigation = objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                           SEL_("initWithRootViewController:"), settings);
        objc::send(host, SEL_("presentViewController:animated:completion:"), navigation, true, nullptr);
        ObjectRef tour = objc::makeObject(objc::requireClass("BoardViewController"));
        objc::send(navigation, SEL_("pushViewController:animated:"), tour, true);
        pager = objc::send<ObjectRef>(tour, SEL_("pageViewController"));
        weakPager = pager.get();
        drain();
    }
    // What the feed's completion hands over once a document has decoded.
    void arrive(int pages) {
        objc::send(pager, SEL_("setTweakOS:"), records(pages));
        drain();
    }
    static void drain() { platform::MainQueue::shared().drain(); }
    static void advance(double seconds) { platform::MainQueue::shared().advance(seconds); }

    std::string label() const {
        auto* l = objc::as<UILabel>(objc::send<ObjectRef>(pager, SEL_("pageTextLabel")).get());
        return l->superview.lock() ? l->text : "not shown";
    }
    // The heading of the page on screen, or "none".
    std::string shownPage() const {
        ObjectRef shown = objc::send<ObjectRef>(pager, SEL_("viewControllers"));
        auto* list = objc::as<NSArray>(shown.get());
        if (list->items.empty()) return "none";
        ObjectRef heading = objc::send<ObjectRef>(list->items.front(), SEL_("headingLabel"));
        return objc::textOf(objc::send<ObjectRef>(heading, SEL_("text")));
    }
    bool spinnerTurning() const {
        return objc::as<UIActivityIndicatorView>(objc::send<ObjectRef>(pager, SEL_("indicator")).get())->animating;
    }
    void swipe(uikit::Swipe direction, bool cancelled = false) {
        objc::self<UIPageViewController>(pager).userSwipe(direction, cancelled);
        drain();
    }
    // Lets go of every reference the test holds, so only the app's own keep the tour.
    void letGo() {
        pager = nullptr;
        navigation = nullptr;
    }

    objc::Ref<UIWindow> window;
    ObjectRef navigation;
    ObjectRef pager;
    objc::WeakRef<objc_object> weakPager;
};

TEST_F(TourTest, ThreePagesStepForwardEvery10SecondsAndWrapAround) {
    openTour();
    EXPECT_TRUE(spinnerTurning());
    EXPECT_EQ(label(), "not shown");
    arrive(3);
    EXPECT_FALSE(spinnerTurning());
    struct Step {
        double after;
        const char* label;
        const char* page;
    } steps[] = {{0, "1 of 3", "Page 1"},  {9.9, "1 of 3", "Page 1"}, {0.1, "2 of 3", "Page 2"},
                 {10, "3 of 3", "Page 3"}, {10, "1 of 3", "Page 1"},  {10, "2 of 3", "Page 2"}};
    double clock = 0;
    for (const Step& step : steps) {
        advance(step.after);
        clock += step.after;
        SCOPED_TRACE("at " + std::to_string(clock) + " s");
        EXPECT_EQ(label(), step.label);
        EXPECT_EQ(shownPage(), step.page);
    }
}

TEST_F(TourTest, ASwipeBackFromTheFirstPageShowsTheLastAndRestartsTheCountdown) {
    openTour();
    arrive(3);
    advance(5);
    swipe(uikit::Swipe::Right);
    EXPECT_EQ(label(), "3 of 3");
    EXPECT_EQ(shownPage(), "Page 3");
    advance(9.9);
    EXPECT_EQ(shownPage(), "Page 3") << "the step that was due 5 s after the swipe did not come";
    advance(0.1);
    EXPECT_EQ(label(), "1 of 3");
    EXPECT_EQ(shownPage(), "Page 1");
    swipe(uikit::Swipe::Left);
    EXPECT_EQ(label(), "2 of 3");
}

TEST_F(TourTest, ACancelledSwipeRestartsTheCountdownAndKeepsThePage) {
    openTour();
    arrive(3);
    advance(6);
    swipe(uikit::Swipe::Left, true);
    EXPECT_EQ(label(), "1 of 3");
    EXPECT_EQ(shownPage(), "Page 1");
    advance(9.9);
    EXPECT_EQ(shownPage(), "Page 1");
    advance(0.1);
    EXPECT_EQ(label(), "2 of 3");
}

TEST_F(TourTest, OnePageCannotBeSwipedAndTheStepsChangeNothing) {
    openTour();
    arrive(1);
    for (auto direction : {uikit::Swipe::Left, uikit::Swipe::Right}) swipe(direction);
    advance(30);
    EXPECT_EQ(label(), "1 of 1");
    EXPECT_EQ(shownPage(), "Page 1");
}

TEST_F(TourTest, AnEmptyDocumentStopsTheSpinnerAndShowsNoPage) {
    openTour();
    arrive(0);
    advance(10);
    EXPECT_FALSE(spinnerTurning());
    EXPECT_EQ(label(), "1 of 0");
    EXPECT_EQ(shownPage(), "none");
}

// Closing, by Stop or by the back button, before or after the feed arrives.
struct CloseCase {
    const char* name;
    bool byStop;
    bool feedFirst;
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class TourClosingTest : public TourTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void close() {
        ObjectRef tour = objc::as<UINavigationController>(navigation.get())->top();
        if (GetParam().byStop) {
            ObjectRef stop =
                objc::send<ObjectRef>(objc::send<ObjectRef>(tour, SEL_("navigationItem")), SEL_("rightBarButtonItem"));
            uikit::tapBarButtonItem(objc::as<UIBarButtonItem>(stop.get()));
        } else {
            ASSERT_TRUE(uikit::tapBack(objc::as<UINavigationController>(navigation.get())));
        }
        drain();
    }
};

TEST_P(TourClosingTest, NoTimerOfTheTourFiresAgainAndThePagerIsFreed) {
    openTour();
    if (GetParam().feedFirst) arrive(3);
    ObjectRef late = records(3);  // a feed that arrives after closing
    close();
    if (!GetParam().feedFirst) objc::send(pager, SEL_("setTweakOS:"), late);
    drain();
    std::string labelAtClose = label();
    std::string pageAtClose = shownPage();
    advance(60);
    EXPECT_EQ(label(), labelAtClose);
    EXPECT_EQ(shownPage(), pageAtClose);
    if (GetParam().byStop) {
        EXPECT_FALSE(objc::send<ObjectRef>(navigation, SEL_("presentingViewController")));
    } else {
        EXPECT_EQ(objc::as<UINavigationController>(navigation.get())->stack.size(), 1u);
    }
    letGo();
    platform::MainQueue::shared().settle();  // the feed request lets go of the pager when it ends
    advance(60);
    EXPECT_FALSE(weakPager.lock()) << "something still holds the pager";
}

INSTANTIATE_TEST_SUITE_P(Closing, TourClosingTest,
                         ::testing::Values(CloseCase{"StopAfterTheFeed", true, true},
                                           CloseCase{"BackAfterTheFeed", false, true},
                                           CloseCase{"StopBeforeTheFeed", true, false},
                                           CloseCase{"BackBeforeTheFeed", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
