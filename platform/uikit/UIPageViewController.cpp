/*
 * Shows one controller at a time as the pager's child, with its view inside a container view;
 * swapChild moves the parent link and the view from the old page to the new one. setPage replaces
 * the page in code: it sends appearance callbacks only while on screen and when the page really
 * changes, then calls the completion block on the main queue. userSwipe turns a swipe into a
 * request for the page before or after according to the orientation, asks the weakly held data
 * source, tells the weakly held delegate before and after, and then either turns the page or, when
 * let go early, reverts. The selectors registered at the end route into these methods and expose
 * the fields.
 */
#include "UIPageViewController.h"

#include "ScreenBounds.h"
#include "UIKitError.h"
#include "UIWindow.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"

using objc::ObjectRef;
using objc::Ref;

Class UIPageViewController::cls() { return objc::namedClass<"UIPageViewController">(); }

std::vector<Ref<UIViewController>> UIPageViewController::visibleChildren() const {
    if (!page) return {};
    return {page};
}

namespace {

// Autoresizing mask that makes the page container and the page's view follow their superview's
// size.
constexpr unsigned long kFlexibleWidthAndHeight = 18;

// Whether the receiver says it answers `sel`: optional data source and delegate
// messages are sent only then, as UIKit does.
bool answers(id receiver, SEL sel) {
    // A nil receiver answers false without respondsToSelector: being sent.
    return receiver && objc::send<bool>(receiver, SEL_("respondsToSelector:"), sel);
}

// The pages as the platform lists them: the one shown, or none.
ObjectRef arrayOf(const Ref<UIViewController>& page) {
    // The array has one element or none, since the pager holds at most one page.
    return NSArray::make(page ? std::vector<ObjectRef>{page} : std::vector<ObjectRef>{});
}

// Puts `next` in place of `old` as the pager's child and its view in the pager's.
void swapChild(UIPageViewController& pager, const Ref<UIViewController>& old, UIViewController* next) {
    // The same controller, or nil twice, changes nothing, so the page's view is not removed and
    // added again.
    if (old == next) return;
    if (old) {
        if (old->view) old->view->removeFromSuperview();
        old->parent = objc::WeakRef<UIViewController>();
    }
    // Set even when next is nil, which leaves the pager with no page.
    pager.page = next;
    if (!next) return;
    next->parent = &pager;
    // Without a container (before loadView) the page is only recorded, and loadView attaches its
    // view later.
    if (pager.pageContainer) {
        UIView* pageView = next->loadedView();
        // Sized to the container's current bounds; the mask keeps it filling the container
        // afterwards.
        pageView->setFrame(pager.pageContainer->bounds());
        pageView->setAutoresizingMask(kFlexibleWidthAndHeight);
        pager.pageContainer->addSubview(pageView);
    }
}

bool onScreen(UIPageViewController& pager) { return pager.view && pager.view->window(); }

}  // namespace

void UIPageViewController::setPage(UIViewController* vc, bool animated, id completion) {
    // Strong references keep the old page, the new page and the completion block alive until the
    // queued block has run.
    Ref<UIViewController> old = page;
    Ref<UIViewController> next(vc);
    ObjectRef done(completion);
    // For example, setting the same page again while on screen sends no appearance callbacks, but
    // the completion is still called.
    bool shown = onScreen(*this) && old != next;
    if (shown) {
        uikit::willDisappear(old.get(), animated);
        uikit::willAppear(vc, animated);
    }
    swapChild(*this, old, vc);
    platform::MainQueue::shared().async([old, next, done, shown, animated] {
        if (shown) {
            uikit::didDisappear(old.get(), animated);
            uikit::didAppear(next.get(), animated);
        }
        // The completion gets true whether or not the page changed or was on screen.
        objc::callBlock<void>(done.get(), true);
    });
}

void UIPageViewController::userSwipe(uikit::Swipe direction, bool letGoEarly) {
    using uikit::Swipe;
    // Any orientation value other than the horizontal one is treated as vertical.
    bool horizontal = navigationOrientation == uikit::kPageHorizontal;
    // For example, when horizontal, Left asks for the page after, Right for the page before, and
    // Up or Down matches neither and ends the swipe at the next check.
    bool toNext = direction == (horizontal ? Swipe::Left : Swipe::Up);
    bool toPrevious = direction == (horizontal ? Swipe::Right : Swipe::Down);
    if (!page || !(toNext || toPrevious)) return;

    SEL ask = toNext ? SEL_("pageViewController:viewControllerAfterViewController:")
                     : SEL_("pageViewController:viewControllerBeforeViewController:");
    ObjectRef source = dataSource.lock();
    // With no data source, or one that does not answer this selector, nothing turns and the
    // delegate hears nothing.
    if (!answers(source, ask)) return;
    ObjectRef answer = objc::send<ObjectRef>(source, ask, this, page.get());
    Ref<UIViewController> neighbour(objc::as<UIViewController>(answer.get()));
    // A nil answer, an object that is not a controller, or the current page again ends the swipe
    // without any callbacks.
    if (!neighbour || neighbour == page) return;

    // Keeps the pager alive until the queued block runs, because the block reads the delegate
    // through it.
    Ref<UIPageViewController> self(this);
    Ref<UIViewController> old = page;
    // Built before any swap, so the finishing message lists the page that was shown when the swipe
    // began.
    ObjectRef previous = arrayOf(old);
    // The will-transition message is sent even if the swipe ends up let go early.
    if (ObjectRef listener = delegate.lock(); answers(listener, SEL_("pageViewController:willTransitionToViewControllers:")))
        objc::send(listener, SEL_("pageViewController:willTransitionToViewControllers:"), this, arrayOf(neighbour));

    // The neighbour starts to appear under the finger either way; a swipe let
    // go early takes it off again and the old page comes back.
    bool shown = onScreen(*this);
    if (shown) {
        uikit::willDisappear(old.get(), true);
        uikit::willAppear(neighbour.get(), true);
    }
    // When let go early, the page and the views stay as they are, and only the callbacks play out
    // the neighbour coming and going.
    if (!letGoEarly) swapChild(*this, old, neighbour.get());
    platform::MainQueue::shared().async([self, old, neighbour, previous, shown, letGoEarly] {
        // Reverting: the neighbour, which was told it would appear, now disappears, and the old
        // page, which was told it would disappear, appears again.
        if (shown && letGoEarly) {
            uikit::willDisappear(neighbour.get(), true);
            uikit::didDisappear(neighbour.get(), true);
            uikit::willAppear(old.get(), true);
            uikit::didAppear(old.get(), true);
        } else if (shown) {
            uikit::didDisappear(old.get(), true);
            uikit::didAppear(neighbour.get(), true);
        }
        SEL finished = SEL_("pageViewController:didFinishAnimating:previousViewControllers:transitionCompleted:");
        // The delegate is read again when the block runs, so a delegate set in the meantime gets
        // the message; transitionCompleted is false exactly when the swipe was let go early.
        if (ObjectRef listener = self->delegate.lock(); answers(listener, finished))
            objc::send(listener, finished, self.get(), true, previous.get(), !letGoEarly);
    });
}

namespace {

// The options argument is ignored, and the style and orientation are stored without checks.
ObjectRef initWithStyle(id obj, SEL, long style, long orientation, id) {
    auto& pager = objc::self<UIPageViewController>(obj);
    pager.transitionStyle = style;
    pager.navigationOrientation = orientation;
    return obj;
}

void loadView(id obj, SEL) {
    auto& pager = objc::self<UIPageViewController>(obj);
    pager.view = UIView::make(uikit::screenBounds());
    // The container is added first, so it lies at the back of the pager's view under whatever is
    // added later.
    pager.pageContainer = UIView::make(pager.view->bounds());
    pager.pageContainer->setAutoresizingMask(kFlexibleWidthAndHeight);
    pager.view->addSubview(pager.pageContainer.get());
    // A page set before the view existed gets its view attached now, through swapChild with no old
    // page.
    if (Ref<UIViewController> page = pager.page) {
        pager.page = nullptr;
        swapChild(pager, nullptr, page.get());
    }
}

void setViewControllers(id obj, SEL, id list, long, bool animated, id completion) {
    auto* array = objc::as<NSArray>(list);
    std::size_t count = array ? array->items.size() : 0;
    // Exactly one controller is required; a nil or empty array gives a count of 0 and "(0)" in the
    // message. The direction argument is ignored.
    if (count != 1)
        throw uikit::UIKitException("The number of view controllers provided (" + std::to_string(count) +
                                    ") doesn't match the number required (1) for the requested transition");
    auto* vc = objc::as<UIViewController>(array->items.front().get());
    if (!vc) throw uikit::UIKitException("only a view controller can be a page");
    objc::self<UIPageViewController>(obj).setPage(vc, animated, completion);
}

ObjectRef viewControllers(id obj, SEL) { return arrayOf(objc::self<UIPageViewController>(obj).page); }
long transitionStyle(id obj, SEL) { return objc::self<UIPageViewController>(obj).transitionStyle; }
long navigationOrientation(id obj, SEL) { return objc::self<UIPageViewController>(obj).navigationOrientation; }
// Answers nil once the data source has been released, since it is held weakly.
ObjectRef dataSource(id obj, SEL) { return objc::self<UIPageViewController>(obj).dataSource.lock(); }
// Stored weakly, so setting a data source or a delegate does not keep it alive.
void setDataSource(id obj, SEL, id source) { objc::self<UIPageViewController>(obj).dataSource = source; }
ObjectRef delegate(id obj, SEL) { return objc::self<UIPageViewController>(obj).delegate.lock(); }
void setDelegate(id obj, SEL, id listener) { objc::self<UIPageViewController>(obj).delegate = listener; }

objc::ClassRegistration pageViewControllerClass("UIViewController", [] {
    objc::ClassBuilder("UIPageViewController", "UIViewController")
        .instances<UIPageViewController>()
        .method("initWithTransitionStyle:navigationOrientation:options:", &initWithStyle)
        .method("loadView", &loadView)
        .method("setViewControllers:direction:animated:completion:", &setViewControllers)
        .method("viewControllers", &viewControllers)
        .method("transitionStyle", &transitionStyle)
        .method("navigationOrientation", &navigationOrientation)
        .method("dataSource", &dataSource)
        .method("setDataSource:", &setDataSource)
        .method("delegate", &delegate)
        .method("setDelegate:", &setDelegate)
        .build();
});

}  // namespace
