// What `screen` shows of a screen's own views, and the commands that touch
// them: tap on buttons and bar items, swipe on a pager, tap back.

#include "SimTestSupport.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/hud/ProgressHUD.h"
#include "platform/testing/ProcessReset.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIBarButtonItem.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIPageViewController.h"
#include "platform/uikit/UIWindow.h"
#include "sim/Commands.h"

using objc::ObjectRef;
using objc::Ref;
using Lines = std::vector<std::string>;

namespace {

// What the screens' targets and the pager's delegate heard, in order.
Lines& heard() {
    static Lines events;
    return events;
}

// The pages the data source turns through, in order.
std::vector<Ref<UIViewController>>& book() {
    static std::vector<Ref<UIViewController>> pages;
    return pages;
}

void actionHeard(id, SEL, id sender) {
    if (auto* button = objc::as<UIButton>(sender)) heard().push_back("button " + button->titleLabel()->text);
    if (auto* item = objc::as<UIBarButtonItem>(sender)) heard().push_back("item " + item->shownTitle());
}

ObjectRef neighbour(id page, long step) {
    for (std::size_t i = 0; i < book().size(); ++i) {
        long at = static_cast<long>(i) + step;
        if (book()[i].get() == page && at >= 0 && at < static_cast<long>(book().size()))
            return book()[static_cast<std::size_t>(at)];
    }
    return nullptr;
}
ObjectRef pageAfter(id, SEL, id, id page) { return neighbour(page, 1); }
ObjectRef pageBefore(id, SEL, id, id page) { return neighbour(page, -1); }
void didFinish(id, SEL, id, bool, id, bool completed) {
    heard().push_back(completed ? "turn completed" : "turn cancelled");
}

objc::ClassRegistration testClasses("NSObject", [] {
    objc::ClassBuilder("ScreenTapTarget", "NSObject").method("heard:", &actionHeard).build();
    objc::ClassBuilder("PageBook", "NSObject")
        .method("pageViewController:viewControllerAfterViewController:", &pageAfter)
        .method("pageViewController:viewControllerBeforeViewController:", &pageBefore)
        .method("pageViewController:didFinishAnimating:previousViewControllers:transitionCompleted:", &didFinish)
        .build();
});

Ref<UIViewController> screenTitled(const std::string& title) {
    auto vc = objc::make<UIViewController>(UIViewController::cls());
    vc->title = title;
    return vc;
}

void addLabel(UIView* to, const std::string& text) {
    auto label = UILabel::make(text);
    to->addSubview(label.get());
}

// A page titled `title` showing one label.
Ref<UIViewController> page(const std::string& title) {
    auto vc = screenTitled(title);
    addLabel(vc->loadedView(), "Page " + title);
    return vc;
}

class ScreenContents : public SessionTest {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override {
        platform::testing::resetProcess();
        book().clear();
    }

    // No window, nothing heard, new pages: each case of a table starts here.
    void fresh() {
        platform::testing::resetProcess();
        heard().clear();
        book() = {page("One"), page("Two"), page("Three")};
        target = objc::makeObject(objc::requireClass("ScreenTapTarget"));
        pageBook = objc::makeObject(objc::requireClass("PageBook"));
    }

    UIButton* addButton(UIView* to, const std::string& title) {
        auto button = UIButton::make(UIButtonTypeSystem);
        objc::send(button, SEL_("setTitle:forState:"), objc::str(title), 0UL);
        button->addTarget(target.get(), SEL_("heard:"), UIControlEventTouchUpInside);
        to->addSubview(button.get());
        return button.get();
    }
    Ref<UIBarButtonItem> systemItem(long kind) {
        ObjectRef made = objc::send<ObjectRef>(objc::send<ObjectRef>(UIBarButtonItem::cls(), SEL_("alloc")),
                                               SEL_("initWithBarButtonSystemItem:target:action:"), kind, target.get(),
                                               SEL_("heard:"));
        return Ref<UIBarButtonItem>(objc::as<UIBarButtonItem>(made.get()));
    }
    // A pager showing the page at `index`.
    Ref<UIPageViewController> pagerAt(std::size_t index) {
        ObjectRef made = objc::send<ObjectRef>(objc::send<ObjectRef>(UIPageViewController::cls(), SEL_("alloc")),
                                               SEL_("initWithTransitionStyle:navigationOrientation:options:"),
                                               static_cast<long>(uikit::kPageScroll),
                                               static_cast<long>(uikit::kPageHorizontal), nullptr);
        Ref<UIPageViewController> pager(objc::as<UIPageViewController>(made.get()));
        objc::send(pager, SEL_("setDataSource:"), pageBook);
        objc::send(pager, SEL_("setDelegate:"), pageBook);
        objc::send(pager, SEL_("setViewControllers:direction:animated:completion:"), NSArray::make({book()[index]}),
                   static_cast<long>(uikit::kPageForward), false, nullptr);
        return pager;
    }
    // A pager showing the page at `index`, as a child of `parent` filling its view.
    void addPager(UIViewController* parent, std::size_t index) {
        Ref<UIPageViewController> pager = pagerAt(index);
        objc::send(parent, SEL_("addChildViewController:"), pager);
        parent->loadedView()->addSubview(pager->loadedView());
        objc::send(pager, SEL_("didMoveToParentViewController:"), parent);
    }
    // "Home": labels, buttons, spinners and a pager among hidden and unreachable views.
    Ref<UIViewController> home() {
        auto vc = screenTitled("Home");
        UIView* view = vc->loadedView();
        addLabel(view, "Welcome\nback");
        addLabel(view, "");
        addButton(view, "Go");
        objc::send(addButton(view, "Later"), SEL_("setEnabled:"), false);
        auto turning = objc::make<UIActivityIndicatorView>(UIActivityIndicatorView::cls());
        turning->startAnimating();
        view->addSubview(turning.get());
        auto stopped = objc::make<UIActivityIndicatorView>(UIActivityIndicatorView::cls());
        objc::send(stopped, SEL_("setHidesWhenStopped:"), false);
        objc::send(stopped, SEL_("startAnimating"));
        objc::send(stopped, SEL_("stopAnimating"));
        view->addSubview(stopped.get());
        auto hiddenWhenStopped = objc::make<UIActivityIndicatorView>(UIActivityIndicatorView::cls());
        view->addSubview(hiddenWhenStopped.get());
        auto hiddenBox = UIView::make();
        hiddenBox->setHidden(true);
        addLabel(hiddenBox.get(), "Secret");
        addButton(hiddenBox.get(), "Hidden");
        view->addSubview(hiddenBox.get());
        auto untouchable = UIView::make();
        untouchable->setUserInteractionEnabled(false);
        addButton(untouchable.get(), "Blocked");
        view->addSubview(untouchable.get());
        addPager(vc.get(), 1);
        return vc;
    }
    // `screen` in a navigation controller: Root, then `top` pushed, with a left and a right item.
    Ref<UINavigationController> navigationTo(UIViewController* top) {
        auto nav = objc::make<UINavigationController>(UINavigationController::cls());
        objc::send(nav, SEL_("pushViewController:animated:"), screenTitled("Root"), false);
        objc::send(nav, SEL_("pushViewController:animated:"), top, false);
        ObjectRef item = objc::send<ObjectRef>(top, SEL_("navigationItem"));
        objc::send(item, SEL_("setLeftBarButtonItem:"), systemItem(uikit::kBarButtonSystemItemStop));
        objc::send(item, SEL_("setRightBarButtonItem:"), systemItem(uikit::kBarButtonSystemItemDone));
        return nav;
    }
    void show(id root) {
        if (window) objc::send(window, SEL_("setHidden:"), true);  // the new window takes its place
        window = objc::make<UIWindow>(UIWindow::cls());
        window->setFrame(CGRectMake(0, 0, 390, 844));
        objc::send(window, SEL_("setRootViewController:"), root);
        objc::send(window, SEL_("makeKeyAndVisible"));
        platform::MainQueue::shared().drain();
    }
    // The lines `line` printed.
    Lines output(const std::string& line) {
        session.takeNewLines();
        run(line);
        return session.takeNewLines();
    }
    // The page the screen says the pager shows.
    std::string shownPage() {
        for (const std::string& line : output("screen"))
            if (auto at = line.find("page: "); at != std::string::npos) return line.substr(at);
        return "no page";
    }

    ObjectRef target, pageBook;
    Ref<UIWindow> window;
};

TEST_F(ScreenContents, ScreenShowsWhatTheTopScreensViewsShow) {
    show(navigationTo(home().get()));
    EXPECT_EQ(output("screen"), (Lines{
                                    "navigation bar: Home (back: Root, left: Stop, right: Done)",
                                    "  screen: Home (UIViewController)",
                                    "    label: \"Welcome\\nback\"",
                                    "    button: \"Go\"",
                                    "    button: \"Later\" (disabled)",
                                    "    spinner: turning",
                                    "    spinner: stopped",
                                    "    button: \"Blocked\"",
                                    "    page: Two (UIViewController)",
                                    "      label: \"Page Two\"",
                                }))
        << "hidden views and what lies in them are not shown";
}

TEST_F(ScreenContents, TapReachesButtonsAndBarItemsOnTheTopScreen) {
    struct Case {
        const char* title;
        bool found;
        Lines heard;
    };
    for (const Case& c :
         {Case{"Go", true, {"button Go"}}, Case{"Stop", true, {"item Stop"}}, Case{"Done", true, {"item Done"}},
          Case{"Later", true, {}},  // found, but a disabled button sends nothing
          Case{"Hidden", false, {}}, Case{"Blocked", false, {}}, Case{"Welcome", false, {}}}) {
        fresh();
        show(navigationTo(home().get()));
        sim::Outcome outcome = attempt(std::string("tap \"") + c.title + "\"");
        EXPECT_EQ(outcome.status, c.found ? sim::kOk : sim::kCommandFailed) << c.title << ": " << outcome.message;
        EXPECT_EQ(heard(), c.heard) << c.title;
    }
}

TEST_F(ScreenContents, TapReachesOnlyTheScreenOnTop) {
    auto below = home();
    show(below);
    ASSERT_EQ(attempt("tap \"Go\"").status, sim::kOk);
    objc::send(below, SEL_("presentViewController:animated:completion:"), screenTitled("Cover"), false, nullptr);
    platform::MainQueue::shared().drain();
    sim::Outcome outcome = attempt("tap \"Go\"");
    EXPECT_EQ(outcome.status, sim::kCommandFailed);
    EXPECT_EQ(outcome.message, "cannot tap \"Go\": \"Go\" is covered by Cover (UIViewController)");
    EXPECT_EQ(heard(), Lines{"button Go"});
}

// What is added later is drawn above: a HUD shown before a screen is
// presented lies beneath that screen and out of reach; one shown after it
// lies above and answers; a window of a higher level covers the app's.
TEST_F(ScreenContents, WhatCameLaterIsDrawnAboveAndOnlyTheTopIsTouched) {
    auto below = home();
    show(below);
    Ref<ProgressHUD> early = ProgressHUD::show(window.get());
    early->buttonTitle = "Cancel";
    early->setButtonAction(target.get(), SEL_("heard:"));
    objc::send(below, SEL_("presentViewController:animated:completion:"), screenTitled("Sheet"), false, nullptr);
    platform::MainQueue::shared().drain();
    Lines shown = output("screen");
    auto at = [&](const std::string& line) { return std::find(shown.begin(), shown.end(), line) - shown.begin(); };
    EXPECT_LT(at(early->describe(true)), at("  screen: Sheet (UIViewController)"));
    EXPECT_EQ(attempt("tap \"Cancel\"").message,
              "cannot tap \"Cancel\": \"Cancel\" is covered by Sheet (UIViewController)");

    Ref<ProgressHUD> late = ProgressHUD::show(window.get());
    late->buttonTitle = "Stop";
    late->setButtonAction(target.get(), SEL_("heard:"));
    run("tap \"Stop\"");  // the HUD over the top screen answers

    auto lock = objc::make<UIWindow>(UIWindow::cls());
    objc::send(lock, SEL_("setWindowLevel:"), 2001.0);
    objc::send(lock, SEL_("setRootViewController:"), screenTitled("Lock"));
    objc::send(lock, SEL_("makeKeyAndVisible"));
    shown = output("screen");
    EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()),
              (Lines{"window: level 2001", "screen: Lock (UIViewController)"}));
    EXPECT_EQ(attempt("tap \"Stop\"").message, "cannot tap \"Stop\": \"Stop\" is covered by Lock (UIViewController)");
    objc::send(lock, SEL_("setHidden:"), true);
    EXPECT_EQ(UIApplication::shared().keyWindow, window) << "the app's window is key again";
    run("tap \"Stop\"");
}

TEST_F(ScreenContents, SwipeTurnsThePagerTheWayTheFingerGoes) {
    struct Case {
        std::size_t from;
        const char* line;
        const char* shown;
        Lines heard;
    };
    for (const Case& c : {Case{0, "swipe left", "page: Two (UIViewController)", {"turn completed"}},
                          Case{1, "swipe right", "page: One (UIViewController)", {"turn completed"}},
                          Case{0, "swipe right", "page: One (UIViewController)", {}},
                          Case{2, "swipe left", "page: Three (UIViewController)", {}},
                          Case{0, "swipe left cancelled", "page: One (UIViewController)", {"turn cancelled"}}}) {
        fresh();
        auto screen = screenTitled("Tour");
        addPager(screen.get(), c.from);
        show(screen);
        run(c.line);
        EXPECT_EQ(shownPage(), c.shown) << c.line << " from page " << c.from;
        EXPECT_EQ(heard(), c.heard) << c.line << " from page " << c.from;
    }
}

TEST_F(ScreenContents, SwipeWorksOnAPagerThatIsTheScreen) {
    show(navigationTo(pagerAt(0).get()));
    run("swipe left");
    EXPECT_EQ(shownPage(), "page: Two (UIViewController)");
}

TEST_F(ScreenContents, SwipeRefusesWhatItCannotDo) {
    struct Case {
        const char* line;
        const char* message;
    };
    EXPECT_EQ(attempt("swipe left").message, "no window");
    show(screenTitled("Plain"));
    for (const Case& c : {Case{"swipe right", "cannot swipe: no pager on screen"},
                          Case{"swipe up", "a swipe goes left or right, not 'up'"},
                          Case{"swipe left soon", "usage: swipe left|right [cancelled]"},
                          Case{"swipe", "usage: swipe left|right [cancelled]"}}) {
        sim::Outcome outcome = attempt(c.line);
        EXPECT_EQ(outcome.status, sim::kCommandFailed) << c.line;
        EXPECT_EQ(outcome.message, c.message) << c.line;
    }
}

TEST_F(ScreenContents, TapBackPopsUntilTheRoot) {
    show(navigationTo(screenTitled("Details").get()));
    run("tap back");
    EXPECT_EQ(output("screen").front(), "navigation bar: Root");
    sim::Outcome outcome = attempt("tap back");
    EXPECT_EQ(outcome.status, sim::kCommandFailed);
    EXPECT_EQ(outcome.message, "cannot tap back: nothing to go back to from Root (UIViewController)");

    show(screenTitled("Alone"));
    EXPECT_EQ(attempt("tap back").message, "cannot tap back: no navigation bar on screen");
}

TEST_F(ScreenContents, NewCommandsAndTheScreenSizeAreInHelp) {
    std::string help;
    for (const auto& line : sim::Commands::shared().helpLines()) help += line + "\n";
    for (const char* text : {"  tap back ", "  swipe left|right [cancelled] ", "Done, Cancel, Edit, Save, Add, Stop",
                             "820 by 1180 at 2 on the pad"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

}  // namespace
