#pragma once

#include "UIViewController.h"

namespace uikit {
// Transition styles, navigation orientations and directions, with the platform's values.
enum PageTransitionStyle : long { kPageCurl = 0, kPageScroll = 1 };
enum PageNavigationOrientation : long { kPageHorizontal = 0, kPageVertical = 1 };
enum PageDirection : long { kPageForward = 0, kPageReverse = 1 };
// The way a user's finger moves across the pager.
enum class Swipe { Left, Right, Up, Down };
}  // namespace uikit

// Pages through one controller at a time. The data source is asked for the
// neighbours when the user swipes; the delegate hears about user turns only.
// Both are held weakly. The shown page is a child whose view fills the pager's,
// in a container at the back of the pager's view.
struct UIPageViewController : UIViewController {
    long transitionStyle = uikit::kPageCurl;
    long navigationOrientation = uikit::kPageHorizontal;
    objc::WeakRef<objc_object> dataSource;
    objc::WeakRef<objc_object> delegate;
    objc::Ref<UIViewController> page;  // nil until one is set
    // The view at the back of the pager's view that holds the page's view, so
    // that what the pager's own screen adds stays above the pages.
    objc::Ref<UIView> pageContainer;

    static Class cls();
    // Shows `vc` without asking or telling anyone but the pages' appearance callbacks.
    void setPage(UIViewController* vc, bool animated, id completion);
    // A user's swipe: against the reading direction (left, or up when vertical)
    // shows the page after, with it the page before. Let go early, the page
    // does not turn, but the delegate still hears the transition ended.
    void userSwipe(uikit::Swipe direction, bool letGoEarly);
    std::vector<objc::Ref<UIViewController>> visibleChildren() const override;
    // The page shown is the pager's one child, as a navigation stack is its controller's.
    std::vector<objc::Ref<UIViewController>> childControllers() const override { return visibleChildren(); }
};
