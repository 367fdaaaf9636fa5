// The feature tour on the virtual clock: pages from the decoded records, a
// forward step every 10 seconds with wrap-around, swipes that restart the
// countdown, a tour that leaves nothing behind once it is closed, and a long
// tour whose pictures all arrive over a few connections.

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/foundation/Block.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIPageViewController.h"
#include "sim/LoopbackServer.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TransferThreads.h"

namespace {

using objc::ObjectRef;

// A tour document of `count` pages titled "Page 1", "Page 2"...
std::string tourDocument(int count) {
    // Appends one object per page, with a comma before every object but the first, so 0 gives "[]"
    // and 2 gives [{"title": "Page 1", "subheading": null},{"title": "Page 2", "subheading":
    // null}].
    std::string json = "[";
    for (int i = 1; i <= count; ++i)
        json += std::string(i > 1 ? "," : "") + R"({"title": "Page )" + std::to_string(i) + R"(", "subheading": null})";
    return json + "]";
}

// Opens the tour in a real presentation stack and reads its pager's label, shown page and spinner
// while driving the main queue's virtual clock. navigation and pager are the test's strong
// references; weakPager lets a test see whether the pager was freed.
class TourTest : public LibraryFixture {
protected:
    // A tour still open holds itself through its timer, as on a device; closing lets it go.
    void TearDown() override {
        // Runs before letGo so the close message still reaches the pager; a test that never opened
        // the tour has a null pager and sends nothing.
        if (pager) objc::send(pager, SEL_("closeTour"));
        letGo();
        // The next life of the process routes no feed host: the next test starts the server again.
        sim::LoopbackServer::shared().stop();
        LibraryFixture::TearDown();
    }

    // The host's screen, a navigation controller presented over it, and the
    // tour pushed on it, as the settings page pushes it.
    void openTour() {
        ObjectRef host = objc::makeObject(objc::requireClass("UIViewController"));
        showInWindow(host);
        ObjectRef settings = objc::makeObject(objc::requireClass("UIViewController"));
        objc::send(settings, SEL_("setTitle:"), objc::str("Settings"));
        // Settings is the root, so the tour sits second on the stack, and the field keeps the
        // controller reachable for the stack checks, the back button and the presenting check.
        navigation = objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                           SEL_("initWithRootViewController:"), settings);
        objc::send(host, SEL_("presentViewController:animated:completion:"), navigation, true, nullptr);
        ObjectRef tour = objc::makeObject(objc::requireClass("BoardViewController"));
        objc::send(navigation, SEL_("pushViewController:animated:"), tour, true);
        // The tour's page view controller is the object every helper queries; weakPager records it
        // without keeping it alive.
        pager = objc::send<ObjectRef>(tour, SEL_("pageViewController"));
        weakPager = pager.get();
    }
    // The tour feed, as the hosted feeds answer it from now on.
    static void serveFeed(std::string body, int status = 200) {
        // start runs on every call, then answer registers body and status for the feed's path; the
        // tests serve before openTour so the tour's first request finds the answer.
        sim::LoopbackServer::shared().start();
        sim::LoopbackServer::shared().answer("/vorlOS.json", std::move(body), status);
    }
    // Opens the tour and lets the feed's answer arrive.
    void openTourWith(int pages) {
        serveFeed(tourDocument(pages));
        openTour();
        // Delivers the queued answer, so the pages exist when the test begins and the clock still
        // stands at the first page.
        settle();
    }
    static void settle() { platform::MainQueue::shared().settle(); }
    static void drain() { platform::MainQueue::shared().drain(); }
    // Moves the virtual clock by the given seconds, which is what lets the tour's 10-second steps
    // fire in the tests below.
    static void advance(double seconds) { platform::MainQueue::shared().advance(seconds); }

    // Gives the label's text only while it sits in a view hierarchy; before the feed is delivered
    // or after an error page it gives "not shown".
    std::string label() const {
        auto* l = objc::as<UILabel>(objc::send<ObjectRef>(pager, SEL_("pageTextLabel")).get());
        return l->superview() ? l->text : "not shown";
    }
    // The heading of the page on screen, or "none".
    std::string shownPage() const {
        // The first of the pager's view controllers is the page on screen; an empty list, as
        // before the pages are built or for an empty document, gives "none".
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
        // cancelled simulates a gesture let go without turning the page; drain then runs what the
        // swipe queued before the test reads the page.
        objc::self<UIPageViewController>(pager).userSwipe(direction, cancelled);
        drain();
    }
    // Lets go of every reference the test holds, so only the app's own keep the tour.
    void letGo() {
        // After this weakPager.lock() is empty only if nothing in the app still holds the pager.
        pager = nullptr;
        navigation = nullptr;
    }

    ObjectRef navigation;
    ObjectRef pager;
    objc::WeakRef<objc_object> weakPager;
};

TEST_F(TourTest, ThreePagesStepForwardEvery10SecondsAndWrapAround) {
    serveFeed(tourDocument(3));
    openTour();
    // Before settle the feed's answer has not been delivered, so the spinner turns and the label
    // is out of the hierarchy.
    EXPECT_TRUE(spinnerTurning());
    EXPECT_EQ(label(), "not shown");
    settle();
    EXPECT_FALSE(spinnerTurning());
    // Each after is added to the clock before checking, so the checks fall at 0, 9.9, 10, 20, 30
    // and 40 s: the page moves exactly at each 10-second mark, and at 30 s it wraps from page 3
    // back to page 1.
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
        // Failures name the running total, such as "at 10.000000 s", rather than the step's own
        // increment.
        SCOPED_TRACE("at " + std::to_string(clock) + " s");
        EXPECT_EQ(label(), step.label);
        EXPECT_EQ(shownPage(), step.page);
    }
}

TEST_F(TourTest, APageWhosePictureIsAGIFShowsItsFirstFrame) {
    serveFeed(R"([{"title": "Page 1", "imageURL": "https://feeds.vorl.example/tour/animated.gif"}])");
    openTour();
    settle();
    ObjectRef shown = objc::send<ObjectRef>(pager, SEL_("viewControllers"));
    ASSERT_FALSE(objc::as<NSArray>(shown.get())->items.empty());
    ObjectRef imageView = objc::send<ObjectRef>(objc::as<NSArray>(shown.get())->items.front(), SEL_("displayImageView"));
    // Null until the page's image view has been given an image.
    auto picture = [&] { return objc::as<UIImage>(objc::send<ObjectRef>(imageView, SEL_("image")).get()); };
    // The picture's answer comes on the session's queue, in real time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls in 10 ms slices and gives up after 10 seconds, so a missing picture fails the
    // assertion below instead of hanging.
    while (!picture() && std::chrono::steady_clock::now() < deadline)
        platform::MainQueue::shared().settle(std::chrono::milliseconds(10));
    ASSERT_TRUE(picture()) << "the page shows no picture";
    EXPECT_EQ(picture()->width, 3);
    EXPECT_EQ(picture()->height, 2);
    EXPECT_EQ(picture()->rgba->at(0), 0x33) << "the first frame's colour";
}

TEST_F(TourTest, ThePagerSpansTheContainerFromTheTopMarginTo2PointsBelowTheBottomMargin) {
    openTourWith(3);
    ObjectRef tour = objc::as<UINavigationController>(navigation.get())->top();
    ObjectRef container = objc::send<ObjectRef>(tour, SEL_("view"));
    // Lays out first so the margins guide and the pager's frame reflect the constraints when read.
    objc::send(container, SEL_("layoutIfNeeded"));
    CGRect margins =
        objc::send<CGRect>(objc::send<ObjectRef>(container, SEL_("layoutMarginsGuide")), SEL_("layoutFrame"));
    CGRect bounds = objc::send<CGRect>(container, SEL_("bounds"));
    CGRect pagerFrame = objc::send<CGRect>(objc::send<ObjectRef>(pager, SEL_("view")), SEL_("frame"));
    // For a container 390 wide with margins from y = 20 and 700 high, the pager must be (0, 20,
    // 390, 702).
    EXPECT_EQ(pagerFrame, CGRectMake(0, margins.origin.y, bounds.size.width, margins.size.height + 2));
    // The pager is also a child view controller of the tour, not only a view placed in it.
    EXPECT_EQ(objc::send<ObjectRef>(pager, SEL_("parentViewController")).get(), tour.get());
}

TEST_F(TourTest, ASwipeBackFromTheFirstPageShowsTheLastAndRestartsTheCountdown) {
    openTourWith(3);
    // Half the countdown has run when the swipe comes.
    advance(5);
    // A right swipe goes back, and from the first page it wraps to the last.
    swipe(uikit::Swipe::Right);
    EXPECT_EQ(label(), "3 of 3");
    EXPECT_EQ(shownPage(), "Page 3");
    // Had the swipe not restarted the countdown, the step due 10 s after opening would already
    // have come; 9.9 s after the swipe page 3 still shows, and at 10 s the step wraps forward to
    // page 1.
    advance(9.9);
    EXPECT_EQ(shownPage(), "Page 3") << "the step that was due 5 s after the swipe did not come";
    advance(0.1);
    EXPECT_EQ(label(), "1 of 3");
    EXPECT_EQ(shownPage(), "Page 1");
    // A left swipe goes forward, from page 1 to page 2.
    swipe(uikit::Swipe::Left);
    EXPECT_EQ(label(), "2 of 3");
}

TEST_F(TourTest, ACancelledSwipeRestartsTheCountdownAndKeepsThePage) {
    openTourWith(3);
    advance(6);
    // At 6 s the cancelled swipe keeps page 1 but still restarts the countdown, so the next step
    // comes at 16 s rather than at 10 s.
    swipe(uikit::Swipe::Left, true);
    EXPECT_EQ(label(), "1 of 3");
    EXPECT_EQ(shownPage(), "Page 1");
    advance(9.9);
    EXPECT_EQ(shownPage(), "Page 1");
    advance(0.1);
    EXPECT_EQ(label(), "2 of 3");
}

TEST_F(TourTest, OnePageCannotBeSwipedAndTheStepsChangeNothing) {
    openTourWith(1);
    // With one page, both swipe directions and three steps' worth of time leave page 1 and its "1
    // of 1" label.
    for (auto direction : {uikit::Swipe::Left, uikit::Swipe::Right}) swipe(direction);
    advance(30);
    EXPECT_EQ(label(), "1 of 1");
    EXPECT_EQ(shownPage(), "Page 1");
}

TEST_F(TourTest, AnErrorPageInsteadOfADocumentWritesOneLineAndStopsTheSpinner) {
    serveFeed("<html>Not Found</html>", 404);
    openTour();
    settle();
    advance(30);
    // count tallies matching transcript lines; exactly one after 30 further seconds shows the
    // failure is written once and not repeated by later steps.
    EXPECT_EQ(count("The data couldn’t be read because it isn’t in the correct format."), 1u);
    EXPECT_FALSE(spinnerTurning());
    // The spinner stops, yet no page is built and the label stays out of the hierarchy.
    EXPECT_EQ(label(), "not shown");
    EXPECT_EQ(shownPage(), "none");
}

TEST_F(TourTest, WithoutAnAnswerTheSpinnerTurnsForGood) {
    sim::LoopbackServer::shared().start();
    // With the feed's request dropped, neither pages nor a read failure arrive, so after 30 s the
    // spinner still turns and no line mentions a failed read.
    sim::LoopbackServer::shared().drop("/vorlOS.json");
    openTour();
    settle();
    advance(30);
    EXPECT_TRUE(spinnerTurning());
    EXPECT_EQ(label(), "not shown");
    for (const auto& line : transcript()) EXPECT_EQ(line.find("couldn’t be read"), std::string::npos) << line;
}

TEST_F(TourTest, AnEmptyDocumentStopsTheSpinnerAndShowsNoPage) {
    openTourWith(0);
    advance(10);
    EXPECT_FALSE(spinnerTurning());
    // An empty array stops the spinner and builds no page, yet the label is shown and reads "1 of
    // 0".
    EXPECT_EQ(label(), "1 of 0");
    EXPECT_EQ(shownPage(), "none");
}

TEST_F(TourTest, EveryPictureOfATwoThousandPageTourArrivesOverAFewThreads) {
    constexpr int kPages = 2000;
    // Highest process thread count seen by any picture handler while serving.
    std::atomic<int> mostThreads{0};
    // One 1-by-1 PNG, encoded once and served for every page's picture.
    std::string picture = UIImage::filled(1, 1, 0x3366ccff)->encodePNG();
    LoopbackHttpServer pictures([&](httplib::Server& routes, LoopbackHttpServer&) {
        routes.Get(R"(/long-tour/\d+\.png)", [&](const auto&, auto& response) {
            int now = processThreads();
            // Raises mostThreads to now by compare-exchange: a failed exchange reloads most with
            // the stored value, and the loop ends once the stored maximum is at least now, so
            // concurrent handlers never lower it.
            for (int most = mostThreads; now > most && !mostThreads.compare_exchange_weak(most, now);) {
            }
            response.set_content(picture, "image/png");
        });
    });
    std::string json = "[";
    // Each page's imageURL points at its own numbered path on the pictures server, all matching
    // the route's pattern.
    for (int i = 1; i <= kPages; ++i)
        json += std::string(i > 1 ? "," : "") + R"({"title": "Page )" + std::to_string(i) + R"(", "imageURL": ")" +
                pictures.url("/long-tour/" + std::to_string(i) + ".png") + "\"}";
    serveFeed(json + "]");
    // The feed and a picture are fetched once first, so that the servers' threads and the
    // session's queue are there before the count.
    for (const std::string& address :
         {std::string("https://feeds.vorl.example/vorlOS.json"), pictures.url("/long-tour/0.png")}) {
        // True only when the shared session returned data; a failed warm-up stops the test, since
        // the thread baseline would then be wrong.
        std::atomic<bool> answered{false};
        objc::send(objc::send<ObjectRef>(
                       objc::send<ObjectRef>(objc::requireClass("NSURLSession"), SEL_("sharedSession")),
                       SEL_("dataTaskWithURL:completionHandler:"), NSURL::fromString(address),
                       objc::makeBlock<void(id, id, id)>([&](id data, id, id) { answered = data != nullptr; })),
                   SEL_("resume"));
        settle();
        ASSERT_TRUE(answered) << address;
    }
    // Taken after both warm-up fetches, so threads started for them are not counted against the
    // tour.
    const int threadsBefore = processThreads();
    openTour();

    auto picturesShown = [&] {
        // Pages whose image view holds an image; before the feed builds the pages the list is null
        // and the count is 0.
        auto* pages = objc::as<NSArray>(objc::send<ObjectRef>(pager, SEL_("pages")).get());
        if (!pages) return 0;
        return static_cast<int>(std::count_if(pages->items.begin(), pages->items.end(), [](const ObjectRef& page) {
            return objc::send<ObjectRef>(objc::send<ObjectRef>(page, SEL_("displayImageView")), SEL_("image")) !=
                   nullptr;
        }));
    };
    // Real time again, with two minutes for all 2000 pictures.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (picturesShown() < kPages && std::chrono::steady_clock::now() < deadline)
        platform::MainQueue::shared().settle(std::chrono::milliseconds(10));
    EXPECT_EQ(picturesShown(), kPages);
    EXPECT_EQ(count("Failed to fetch image"), 0u);
    // With a pool of, say, 4 connections per host, all 2000 pictures may raise the peak by at most
    // 4 threads above the baseline.
    EXPECT_LE(mostThreads - threadsBefore, platform::TransferPool::kConnectionsPerHost) << "one thread a transfer";
}

// Closing, by Stop or by the back button, before or after the feed arrives.
struct CloseCase {
    // Printed by PrintTo and used as the suffix of each instantiated test's name.
    const char* name;
    // True taps the tour's Stop bar button, false the navigation back button.
    bool byStop;
    // True settles before closing, so the pages are built first; false closes while the feed's
    // answer is still queued.
    bool feedFirst;
};
// Makes gtest print the parameter by its name instead of its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class TourClosingTest : public TourTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void close() {
        // The tour is the top of the presented navigation stack at the moment of closing.
        ObjectRef tour = objc::as<UINavigationController>(navigation.get())->top();
        if (GetParam().byStop) {
            ObjectRef stop =
                objc::send<ObjectRef>(objc::send<ObjectRef>(tour, SEL_("navigationItem")), SEL_("rightBarButtonItem"));
            uikit::tapBarButtonItem(objc::as<UIBarButtonItem>(stop.get()));
        } else {
            // A failed ASSERT here returns only from close; the test then goes on to its own
            // checks.
            ASSERT_TRUE(uikit::tapBack(objc::as<UINavigationController>(navigation.get())));
        }
        // Runs what the tap queued, such as the dismissal or the pop, before the test looks again.
        drain();
    }
};

TEST_P(TourClosingTest, NoTimerOfTheTourFiresAgainAndThePagerIsFreed) {
    serveFeed(tourDocument(3));
    openTour();
    // Before the main queue runs again, the feed's pages cannot have been built.
    if (GetParam().feedFirst) settle();
    close();
    // Delivers whatever was still queued, including a feed answer arriving after a
    // close-before-feed, to the closed tour.
    settle();
    std::string labelAtClose = label();
    std::string pageAtClose = shownPage();
    // Sixty seconds would hold six steps if any timer still fired, yet label and page must be what
    // they were at closing.
    advance(60);
    EXPECT_EQ(label(), labelAtClose);
    EXPECT_EQ(shownPage(), pageAtClose);
    if (GetParam().byStop) {
        // Stop dismisses the whole presented navigation controller, while back only pops the tour
        // and leaves the settings root.
        EXPECT_FALSE(objc::send<ObjectRef>(navigation, SEL_("presentingViewController")));
    } else {
        EXPECT_EQ(objc::as<UINavigationController>(navigation.get())->stack.size(), 1u);
    }
    letGo();
    // Settling and advancing again lets pending blocks and timers run and release what they
    // captured before the pager is checked.
    settle();
    advance(60);
    EXPECT_FALSE(weakPager.lock()) << "something still holds the pager";
}

// The four cases cover both ways of closing, each before and after the feed; the name lambda makes
// the case's name the test's suffix.
INSTANTIATE_TEST_SUITE_P(Closing, TourClosingTest,
                         ::testing::Values(CloseCase{"StopAfterTheFeed", true, true},
                                           CloseCase{"BackAfterTheFeed", false, true},
                                           CloseCase{"StopBeforeTheFeed", true, false},
                                           CloseCase{"BackBeforeTheFeed", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
