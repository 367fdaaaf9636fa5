/*
 * Defines the tour pager class at run time on top of the PageViewController struct. On viewDidLoad
 * it becomes its own data source and delegate, starts a spinner and asks for the tour feed. The
 * answer is decoded on the URL session's queue and stored in tweakOS. A copy goes to the main
 * queue, where buildPages makes the Page objects, shows the first one and starts the repeating
 * timer. Timer steps and finished swipes both move through the wrap-around neighbours and keep the
 * "n of m" label in step.
 */
#include "PageViewController.h"

#include "FeedRequest.h"
#include "SuperSend.h"
#include "ViewBuilding.h"
#include "common/PlatformAccess.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"

using objc::ObjectRef;
using vorl::ask;

Class PageViewController::cls() { return objc::namedClass<"PageViewController">(); }

namespace {

// Seconds between automatic steps; the timer repeats until it is invalidated.
constexpr double kStepInterval = 10;

PageViewController& pager(id self) { return objc::self<PageViewController>(self); }

// A nil or non-array pages value reads as no pages, so lookups made before the feed arrives find
// nothing.
std::vector<ObjectRef> pagesOf(id self) {
    ObjectRef pages = ask(self, SEL_("pages"));
    auto* list = objc::as<NSArray>(pages.get());
    return list ? list->items : std::vector<ObjectRef>{};
}

// The position of the first page equal to `page`, by the runtime's equality.
std::optional<std::size_t> indexOf(id self, id page) {
    auto pages = pagesOf(self);
    // Uses isEqual: rather than identity; of two equal pages, the earlier index wins.
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (objc::send<bool>(pages[i], SEL_("isEqual:"), page)) return i;
    return std::nullopt;
}

// The page on screen: the first of the pager's view controllers.
ObjectRef shownPage(id self) {
    ObjectRef list = ask(self, SEL_("viewControllers"));
    auto* shown = objc::as<NSArray>(list.get());
    return shown && !shown->items.empty() ? shown->items.front() : nullptr;
}

void showNumber(id self, std::size_t index) {
    // The index is zero-based: index 1 with five pages reads "2 of 5".
    std::string text = std::to_string(index + 1) + " of " + std::to_string(pagesOf(self).size());
    objc::send(ask(self, SEL_("pageTextLabel")), SEL_("setText:"), objc::str(text));
}

void show(id self, id page) {
    // Always uses the forward direction, even when a step wraps from the last page to the first;
    // the move is animated and has no completion.
    objc::send(self, SEL_("setViewControllers:direction:animated:completion:"), NSArray::make({ObjectRef(page)}),
               long{uikit::kPageForward}, true, nullptr);
}

ObjectRef PageViewController_initWithStyle(id self, SEL cmd, long style, long orientation, id options) {
    auto& p = pager(self);
    // A plain timer object until startTimer stores a scheduled one, so resetTimer always has
    // something to invalidate.
    p.timer = vorl::newObject("NSTimer");
    p.indicator = vorl::newObject("UIActivityIndicatorView");
    p.pageTextLabel = vorl::newObject("UILabel");
    objc::send(p.pageTextLabel, SEL_("setFont:"),
               objc::send<ObjectRef>(objc::requireClass("UIFont"), SEL_("preferredFontForTextStyle:"),
                                     objc::str(UIFontTextStyleFootnote)));
    objc::send(p.pageTextLabel, SEL_("setTextAlignment:"), long{NSTextAlignmentCenter});
    objc::send(p.pageTextLabel, SEL_("setTextColor:"), ask(objc::requireClass("UIColor"), SEL_("lightGrayColor")));
    p.pages = NSArray::make();
    // The superclass's initialiser runs after the fields are set, with the same selector and
    // arguments.
    return vorl::sendSuper<ObjectRef>(PageViewController::cls(), self, cmd, style, orientation, options);
}

// The URL session's queue: the feed's answer; the response is not looked at.
void finishRequest(const ObjectRef& self, id data, id error) {
    auto* body = objc::as<NSData>(data);
    if (!body || error) return;  // the spinner keeps turning
    auto decoded = TweakOSPage::decodeFeed(body->bytes.data(), body->bytes.size());
    if (decoded.value) {
        pager(self).storeTweakOS(std::move(decoded.value));
    } else {
        // A feed that fails to decode is logged by its description, and the spinner is stopped
        // through endActivity, which moves to the main queue.
        platform::printLine(objc::textOf(objc::send<ObjectRef>(decoded.error, SEL_("localizedDescription"))));
        objc::send(self, SEL_("endActivity"));
    }
}

void requestInfo(id self) {
    ObjectRef held(self);  // until the answer has been handled
    vorl::requestFeed("/vorlOS.json", [held](id data, id error) { finishRequest(held, data, error); });
}

void PageViewController_viewDidLoad(id self, SEL cmd) {
    vorl::sendSuper(PageViewController::cls(), self, cmd);
    objc::send(self, SEL_("setDelegate:"), self);
    objc::send(self, SEL_("setDataSource:"), self);
    // The spinner starts before the request so it turns while the feed loads.
    objc::send(self, SEL_("activityIndicator"));
    requestInfo(self);
}

void PageViewController_activityIndicator(id self, SEL) {
    objc::send(vorl::view::addSpinner(self), SEL_("startAnimating"));
}

void PageViewController_endActivity(id self, SEL) {
    ObjectRef held(self);
    // Called from the URL session's queue, so the spinner is stopped on the main queue; held keeps
    // the pager alive until then.
    platform::MainQueue::shared().async([held] { objc::send(ask(held, SEL_("indicator")), SEL_("stopAnimating")); });
}

ObjectRef textOrNil(const std::optional<std::string>& text) { return text ? objc::str(*text) : nullptr; }

// The main queue: one Page per record, the first shown, the label and the timer started.
void buildPages(const ObjectRef& self, const TweakOSPage::Pages& records) {
    std::vector<ObjectRef> built;
    for (const auto& record : records) {
        ObjectRef page = vorl::newObject("Page");
        // A record without an address still loads, with empty text as the address.
        objc::send(ask(page, SEL_("displayImageView")), SEL_("loadImage:"), objc::str(record->imageURL.value_or("")));
        objc::send(ask(page, SEL_("headingLabel")), SEL_("setText:"), textOrNil(record->title));
        objc::send(ask(page, SEL_("subLabel")), SEL_("setText:"), textOrNil(record->subheading));
        built.push_back(page);
    }
    // Pages are stored before configurePageControl so its label counts the new pages.
    objc::send(self, SEL_("setPages:"), NSArray::make(built));
    objc::send(self, SEL_("configurePageControl"));
    // Zero records show no page, but the spinner and timer steps still run.
    if (!built.empty()) show(self, built.front());
    objc::send(ask(self, SEL_("indicator")), SEL_("stopAnimating"));
    objc::send(self, SEL_("startTimer"));
}

}  // namespace

// Runs on the URL session's queue. A nullopt is stored and builds nothing. Otherwise the vector of
// shared records is copied into the main-queue task, so buildPages never reads tweakOS.
void PageViewController::storeTweakOS(std::optional<TweakOSPage::Pages> records) {
    tweakOS = std::move(records);
    if (!tweakOS) return;
    ObjectRef held(this);
    platform::MainQueue::shared().async([held, kept = *tweakOS] { buildPages(held, kept); });
}

namespace {

void PageViewController_configurePageControl(id self, SEL) {
    showNumber(self, 0);
    ObjectRef label = ask(self, SEL_("pageTextLabel"));
    ObjectRef view = ask(self, SEL_("view"));
    objc::send(view, SEL_("addSubview:"), label);
    vorl::view::anchor(label, {.bottom = ask(view, SEL_("bottomAnchor")),
                               .left = ask(view, SEL_("leftAnchor")),
                               .right = ask(view, SEL_("rightAnchor")),
                               .height = 22.0});
}

void PageViewController_startTimer(id self, SEL) {
    if (pager(self).closed) return;  // a feed that arrives after closing starts nothing
    // Scheduled on the current run loop, the main one here, and the timer keeps the pager as its
    // target until invalidated. setTimer: only replaces the stored timer, so a running one must be
    // invalidated first, as resetTimer does.
    ObjectRef timer = objc::send<ObjectRef>(objc::requireClass("NSTimer"),
                                            SEL_("scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:"),
                                            kStepInterval, self, SEL_("moveToNextController"), nullptr, true);
    objc::send(self, SEL_("setTimer:"), timer);
}

void PageViewController_resetTimer(id self, SEL) {
    // Invalidating first keeps a single repeating timer running, and the new one counts its full
    // 10 seconds from now.
    objc::send(ask(self, SEL_("timer")), SEL_("invalidate"));
    objc::send(self, SEL_("startTimer"));
}

void PageViewController_closeTour(id self, SEL) {
    // closed is set before the invalidation so any later startTimer, from a late feed or from a
    // swipe's resetTimer, returns at once.
    pager(self).closed = true;
    objc::send(ask(self, SEL_("timer")), SEL_("invalidate"));
}

void PageViewController_moveToNextController(id self, SEL) {
    ObjectRef current = shownPage(self);
    if (!current) return;
    // The next page comes through the data source, here the pager itself, so the timer follows the
    // same wrap-around as swiping.
    ObjectRef source = ask(self, SEL_("dataSource"));
    if (!source) return;
    ObjectRef next =
        objc::send<ObjectRef>(source, SEL_("pageViewController:viewControllerAfterViewController:"), self, current);
    // A single page, or a page not in pages, gives no next page and the step is skipped.
    if (!next) return;
    auto index = indexOf(self, next);
    if (!index) return;
    showNumber(self, *index);
    show(self, next);
}

// Swiping wraps around in both directions; fewer than two pages give nothing to swipe to.
ObjectRef neighbour(id self, id page, bool after) {
    auto index = indexOf(self, page);
    auto pages = pagesOf(self);
    std::size_t n = pages.size();
    // With n = 3, after index 2 gives (2 + 1) % 3 = 0, and before index 0 gives (0 + 3 - 1) % 3 =
    // 2. Adding n keeps the unsigned index from going below zero.
    if (!index || n < 2) return nullptr;
    return after ? pages[(*index + 1) % n] : pages[(*index + n - 1) % n];
}

ObjectRef PageViewController_before(id self, SEL, id, id page) { return neighbour(self, page, false); }
ObjectRef PageViewController_after(id self, SEL, id, id page) { return neighbour(self, page, true); }

void PageViewController_didFinishAnimating(id self, SEL, id, bool, id, bool) {
    // Every finished animation restarts the 10-second count, whether or not the transition
    // completed. The label is then recomputed from the page actually on screen.
    objc::send(self, SEL_("resetTimer"));
    ObjectRef current = shownPage(self);
    if (!current) return;
    if (auto index = indexOf(self, current)) showNumber(self, *index);
}

// Getter and setter templates for the object fields; tweakOS and closed have no runtime accessors.
template <ObjectRef PageViewController::*Field>
ObjectRef get(id self, SEL) {
    return pager(self).*Field;
}
template <ObjectRef PageViewController::*Field>
void set(id self, SEL, id value) {
    pager(self).*Field = value;
}

}  // namespace

void vorl::definePageViewController() {
    objc::ClassBuilder("PageViewController", "UIPageViewController")
        .instances<PageViewController>()
        .method("initWithTransitionStyle:navigationOrientation:options:", &PageViewController_initWithStyle)
        .method("timer", &get<&PageViewController::timer>)
        .method("setTimer:", &set<&PageViewController::timer>)
        .method("indicator", &get<&PageViewController::indicator>)
        .method("setIndicator:", &set<&PageViewController::indicator>)
        .method("pageTextLabel", &get<&PageViewController::pageTextLabel>)
        .method("setPageTextLabel:", &set<&PageViewController::pageTextLabel>)
        .method("pages", &get<&PageViewController::pages>)
        .method("setPages:", &set<&PageViewController::pages>)
        .method("configurePageControl", &PageViewController_configurePageControl)
        .method("activityIndicator", &PageViewController_activityIndicator)
        .method("endActivity", &PageViewController_endActivity)
        .method("startTimer", &PageViewController_startTimer)
        .method("resetTimer", &PageViewController_resetTimer)
        .method("moveToNextController", &PageViewController_moveToNextController)
        .method("closeTour", &PageViewController_closeTour)
        .method("viewDidLoad", &PageViewController_viewDidLoad)
        .method("pageViewController:viewControllerBeforeViewController:", &PageViewController_before)
        .method("pageViewController:viewControllerAfterViewController:", &PageViewController_after)
        .method("pageViewController:didFinishAnimating:previousViewControllers:transitionCompleted:",
                &PageViewController_didFinishAnimating)
        .build();
}
