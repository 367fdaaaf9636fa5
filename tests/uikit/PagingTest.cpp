/*
 * Drives a page view controller through its data source and delegate: swipes, cancelled swipes,
 * pages set in code, refused page lists and weakly held helpers. BookDataSource answers with the
 * neighbours of a page in the shared book of three screens, and PagingDelegate writes what it
 * hears into delegateEvents; both classes are built at startup from free functions. SetUp makes a
 * fresh book and fresh helpers, and table-driven tests call freshBook again for each case, so
 * pages, their loaded views and the logs never carry over. The fixture keeps strong references to
 * both helpers because the pager holds them weakly.
 */
#include "UIKitTestSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIKitError.h"
#include "platform/uikit/UIPageViewController.h"

using objc::ObjectRef;
using objc::Ref;
using uikit::Swipe;
using Events = std::vector<std::string>;

namespace {

// The pages the data source pages through, in order.
std::vector<Ref<UIViewController>>& book() {
    // A function-local static, so the data source functions can reach the pages without a pointer
    // to the fixture.
    static std::vector<Ref<UIViewController>> pages;
    return pages;
}

// What the delegate heard, as "will <titles>" and "did <finished> <previous titles> <completed>".
Events& delegateEvents() {
    static Events events;
    return events;
}

// Joins the titles of an NSArray of screens with commas, so One and Two give One,Two; an empty
// array gives an empty result, which is what shownTitles reports before any page is set.
std::string titlesOf(id list) {
    std::string out;
    for (auto& vc : objc::as<NSArray>(list)->items)
        out += (out.empty() ? "" : ",") + objc::textOf(objc::send<ObjectRef>(vc, SEL_("title")));
    return out;
}

// Finds page in the book by identity and returns the page that lies step places away. A page
// outside the book, or a step past either end, gives nil. From Three at index 2, a step of 1
// reaches 3, which is not below the book's size of 3, so the result is nil: there is no page after
// the last.
ObjectRef neighbour(id page, long step) {
    for (std::size_t i = 0; i < book().size(); ++i)
        if (book()[i].get() == page) {
            long at = static_cast<long>(i) + step;
            if (at < 0 || at >= static_cast<long>(book().size())) return nullptr;
            return book()[static_cast<std::size_t>(at)];
        }
    return nullptr;
}
// The first two arguments are the receiver and selector; the third, the pager, is ignored.
ObjectRef pageAfter(id, SEL, id, id page) { return neighbour(page, 1); }
ObjectRef pageBefore(id, SEL, id, id page) { return neighbour(page, -1); }

void willTransition(id, SEL, id, id pending) { delegateEvents().push_back("will " + titlesOf(pending)); }
// Records, for example, did finished Two completed when a turn from Two ends, and did finished Two
// cancelled when the user lets go early.
void didFinish(id, SEL, id, bool finished, id previous, bool completed) {
    delegateEvents().push_back(std::string("did ") + (finished ? "finished " : "unfinished ") + titlesOf(previous) +
                               (completed ? " completed" : " cancelled"));
}

// Neither class holds state; everything they answer or record goes through the two shared lists.
objc::ClassRegistration pagingClasses("NSObject", [] {
    objc::ClassBuilder("BookDataSource", "NSObject")
        .method("pageViewController:viewControllerAfterViewController:", &pageAfter)
        .method("pageViewController:viewControllerBeforeViewController:", &pageBefore)
        .build();
    objc::ClassBuilder("PagingDelegate", "NSObject")
        .method("pageViewController:willTransitionToViewControllers:", &willTransition)
        .method("pageViewController:didFinishAnimating:previousViewControllers:transitionCompleted:", &didFinish)
        .build();
});

class PagingTest : public UIKitTest {
protected:
    // Base SetUp runs before freshBook makes its screens. The helpers are made here and kept by
    // the fixture, since the pager holds both weakly.
    void SetUp() override {
        UIKitTest::SetUp();
        freshBook();
        source = objc::makeObject(objc::requireClass("BookDataSource"));
        listener = objc::makeObject(objc::requireClass("PagingDelegate"));
    }
    // Clearing the book releases the pages before the base class tears down.
    void TearDown() override {
        book().clear();
        UIKitTest::TearDown();
    }

    // New pages, none loaded, and nothing heard yet.
    static void freshBook() {
        book() = {screen("One"), screen("Two"), screen("Three")};
        delegateEvents().clear();
        screenEvents().clear();
    }
    // Always uses the scroll transition style, with the given orientation and no options.
    static Ref<UIPageViewController> pager(long orientation = uikit::kPageHorizontal) {
        ObjectRef made = objc::send<ObjectRef>(objc::send<ObjectRef>(UIPageViewController::cls(), SEL_("alloc")),
                                               SEL_("initWithTransitionStyle:navigationOrientation:options:"),
                                               static_cast<long>(uikit::kPageScroll), orientation, nullptr);
        return Ref<UIPageViewController>(objc::as<UIPageViewController>(made.get()));
    }
    // Hands the pager a one-page array, forward and animated; done is an optional completion.
    static void setPage(id on, id page, id done = nullptr) {
        objc::send(on, SEL_("setViewControllers:direction:animated:completion:"), NSArray::make({page}),
                   static_cast<long>(uikit::kPageForward), true, done);
    }
    static std::string shownTitles(id on) { return titlesOf(objc::send<ObjectRef>(on, SEL_("viewControllers"))); }
    // A pager with a data source and delegate, showing the page at `index`.
    Ref<UIPageViewController> pagerAt(std::size_t index, long orientation = uikit::kPageHorizontal) {
        auto p = pager(orientation);
        // The data source and delegate are set before the first page, and the drain lets that
        // first set finish. It tells the delegate nothing, so delegateEvents stays empty for the
        // test.
        objc::send(p, SEL_("setDataSource:"), source);
        objc::send(p, SEL_("setDelegate:"), listener);
        setPage(p, book()[index]);
        drain();
        return p;
    }

    ObjectRef source;
    ObjectRef listener;
};

TEST_F(PagingTest, InitKeepsTheStyleAndOrientation) {
    auto p = pager(uikit::kPageVertical);
    EXPECT_EQ(objc::send<long>(p, SEL_("transitionStyle")), uikit::kPageScroll);
    EXPECT_EQ(objc::send<long>(p, SEL_("navigationOrientation")), uikit::kPageVertical);
    EXPECT_EQ(shownTitles(p), "") << "no page before one is set";
}

// One swipe: the pager's orientation, the book index it starts on, the swipe, and whether the user
// lets go early, with the title shown afterwards and the delegate entries expected.
struct SwipeCase {
    const char* name;
    long orientation;
    std::size_t from;
    Swipe swipe;
    bool letGoEarly;
    const char* shownAfter;
    Events heard;
};

TEST_F(PagingTest, ASwipeTurnsToTheNeighbourTheDataSourceGivesAndTellsTheDelegate) {
    // A turn needs a swipe along the orientation and a neighbour from the data source; at either
    // end of the book, or across the orientation, the delegate hears nothing. Letting go early
    // still announces the pending page but ends cancelled, leaving Two.
    const SwipeCase cases[] = {
        {"left shows the page after", uikit::kPageHorizontal, 1, Swipe::Left, false, "Three",
         {"will Three", "did finished Two completed"}},
        {"right shows the page before", uikit::kPageHorizontal, 1, Swipe::Right, false, "One",
         {"will One", "did finished Two completed"}},
        {"let go early, the page stays", uikit::kPageHorizontal, 1, Swipe::Left, true, "Two",
         {"will Three", "did finished Two cancelled"}},
        {"no page after the last", uikit::kPageHorizontal, 2, Swipe::Left, false, "Three", {}},
        {"no page before the first", uikit::kPageHorizontal, 0, Swipe::Right, false, "One", {}},
        {"up shows the page after when vertical", uikit::kPageVertical, 0, Swipe::Up, false, "Two",
         {"will Two", "did finished One completed"}},
        {"across the orientation nothing turns", uikit::kPageHorizontal, 1, Swipe::Up, false, "Two", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with new pages and empty logs.
        freshBook();
        auto p = pagerAt(c.from, c.orientation);
        p->userSwipe(c.swipe, c.letGoEarly);
        drain();
        EXPECT_EQ(shownTitles(p), c.shownAfter);
        EXPECT_EQ(delegateEvents(), c.heard);
    }
}

TEST_F(PagingTest, ATurnOnScreenMovesThePageViewsAndSendsAppearanceCallbacks) {
    struct Case {
        bool letGoEarly;
        Events events;
    };
    // A completed turn hides Two and shows the newly loaded Three. A cancelled turn starts the
    // same way, then takes Three off again and shows Two anew; Two is never told it disappeared.
    const Case cases[] = {
        {false,
         {"Two.viewWillDisappear", "Three.viewDidLoad", "Three.viewWillAppear", "Two.viewDidDisappear",
          "Three.viewDidAppear"}},
        {true,
         {"Two.viewWillDisappear", "Three.viewDidLoad", "Three.viewWillAppear", "Three.viewWillDisappear",
          "Three.viewDidDisappear", "Two.viewWillAppear", "Two.viewDidAppear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letGoEarly ? "let go early" : "completed");
        freshBook();
        auto p = pagerAt(1);
        showInWindow(p);
        p->userSwipe(Swipe::Left, c.letGoEarly);
        drain();
        EXPECT_EQ(screenEvents(), c.events);
        // The page left showing depends on whether the turn completed; the other page must be out
        // of every superview.
        UIViewController* shown = c.letGoEarly ? book()[1].get() : book()[2].get();
        UIViewController* other = c.letGoEarly ? book()[2].get() : book()[1].get();
        EXPECT_TRUE(p->view->contains(shown->view.get()));
        EXPECT_FALSE(other->view && other->view->superview()) << "only the shown page lies in the pager";
        EXPECT_EQ(objc::send<ObjectRef>(shown, SEL_("parentViewController")).get(), p.get());
    }
}

TEST_F(PagingTest, SettingThePageShowsItsViewRunsTheCompletionAndTellsNoDelegate) {
    auto p = pagerAt(0);
    showInWindow(p);
    p->view->setFrame(CGRectMake(0, 0, 200, 300));
    std::vector<bool> finished;
    // The new page shows at once, but the completion runs only after drain, with true, and setting
    // the page in code sends the delegate nothing.
    setPage(p, book()[2], objc::makeBlock<void(bool)>([&](bool f) { finished.push_back(f); }));
    EXPECT_EQ(shownTitles(p), "Three");
    EXPECT_TRUE(finished.empty()) << "the completion waits for the transition to end";
    drain();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_TRUE(delegateEvents().empty());
    EXPECT_EQ(screenEvents(), (Events{"One.viewWillDisappear", "Three.viewDidLoad", "Three.viewWillAppear",
                                      "One.viewDidDisappear", "Three.viewDidAppear"}));
    EXPECT_TRUE(p->view->contains(book()[2]->view.get()));
    // The pager's 200-by-300 frame, set before the page changed, becomes the page's size.
    EXPECT_EQ(book()[2]->view->frame().size.width, 200);
    EXPECT_EQ(book()[2]->view->frame().size.height, 300) << "the page fills the pager";
    EXPECT_FALSE(book()[0]->view->superview());
    EXPECT_FALSE(objc::send<ObjectRef>(book()[0], SEL_("parentViewController")));
    // The old page has lost both its superview and its parent, leaving the shown page as the
    // single child.
    ObjectRef childList = objc::send<ObjectRef>(p, SEL_("childViewControllers"));
    auto* children = objc::as<NSArray>(childList.get());
    ASSERT_TRUE(children);
    EXPECT_EQ(children->items.size(), 1u) << "the page shown is the pager's one child";
}

// Both two pages and no pages throw, and the pager keeps showing nothing.
TEST_F(PagingTest, SettingOtherThanOnePageRaises) {
    auto p = pager();
    EXPECT_THROW(objc::send(p, SEL_("setViewControllers:direction:animated:completion:"),
                            NSArray::make({book()[0], book()[1]}), 0L, false, nullptr),
                 uikit::UIKitException);
    EXPECT_THROW(objc::send(p, SEL_("setViewControllers:direction:animated:completion:"), NSArray::make(), 0L, false,
                            nullptr),
                 uikit::UIKitException);
    EXPECT_EQ(shownTitles(p), "");
}

TEST_F(PagingTest, ADataSourceThatIsGoneOrDoesNotAnswerTurnsNoPage) {
    auto p = pagerAt(1);
    // Dropping the fixture's reference releases the data source, so the pager's weak link reads
    // nil and a swipe from Two turns nothing.
    source = nullptr;
    EXPECT_FALSE(objc::send<ObjectRef>(p, SEL_("dataSource"))) << "the data source is held weakly";
    p->userSwipe(Swipe::Left, false);
    drain();
    EXPECT_EQ(shownTitles(p), "Two");

    objc::send(p, SEL_("setDataSource:"), listener);  // answers no data source message
    // listener, now the data source, answers neither page request, so the swipe turns nothing, and
    // as delegate it hears no will or did entry.
    p->userSwipe(Swipe::Left, false);
    drain();
    EXPECT_EQ(shownTitles(p), "Two");
    EXPECT_TRUE(delegateEvents().empty());

    // Dropping the fixture's reference also empties the pager's delegate link.
    listener = nullptr;
    EXPECT_FALSE(objc::send<ObjectRef>(p, SEL_("delegate"))) << "the delegate is held weakly";
}

}  // namespace

// What a pager's own screen adds to its view (a page label, say) stays above
// the pages, however often they turn: the pages lie in a view of their own at
// the back, as UIKit's scrolling container does.
TEST_F(PagingTest, PagesTurnBeneathWhatThePagersScreenAddsToItsView) {
    // Starts on One. The label goes in after the first page is set, so it lies above the pages'
    // own container.
    auto p = pagerAt(0);
    showInWindow(p);
    auto label = UIView::make(CGRectMake(0, 800, 390, 20));
    p->view->addSubview(label.get());
    // Left, Left, Right turns One to Two, then Three, then back to Two, and the layers are checked
    // after each turn.
    for (Swipe swipe : {Swipe::Left, Swipe::Left, Swipe::Right}) {
        p->userSwipe(swipe, false);
        drain();
        // The label stays last, which is frontmost, and the pager's view keeps exactly two
        // subviews: the page container at the back and the label.
        EXPECT_EQ(p->view->subviews().back().get(), label.get());
        ASSERT_EQ(p->view->subviews().size(), 2u);
        UIView* pages = p->view->subviews().front().get();
        // The container holds only the current page, whose view fills the pager's bounds.
        EXPECT_EQ(pages->subviews().size(), 1u);
        EXPECT_EQ(pages->subviews().front().get(), p->page->view.get());
        EXPECT_EQ(p->page->view->frame(), p->view->bounds());
    }
}
