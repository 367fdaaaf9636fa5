#pragma once

#include <optional>
#include <string>
#include <vector>

#include "UIView.h"

namespace uikit {
// Modal presentation styles, with the platform's values.
enum ModalPresentationStyle : long {
    kModalAutomatic = -2,
    kModalFullScreen = 0,
    kModalPageSheet = 1,
    kModalCurrentContext = 3,
    kModalCustom = 4,
    kModalOverFullScreen = 5,
    kModalPopover = 7,
};
}  // namespace uikit

// A screen. Its view is made on first access (then `viewDidLoad`); appearance
// callbacks are sent through the runtime so that subclasses and hooks see them.
struct UIViewController : objc_object {
    objc::Ref<UIView> view;  // nil until loaded
    std::string title;
    objc::WeakRef<UIViewController> parent;
    // Presentation is kept on the root of a parent chain, which presents for
    // all its children (its presentation context).
    objc::Ref<UIViewController> presented;
    objc::WeakRef<UIViewController> presenting;
    std::optional<long> modalPresentationStyle;  // unset: the system's default
    objc::ObjectRef navigationItem;              // made on first access
    // Children added with addChildViewController:, held strongly; a
    // container's own children (a navigation stack) are kept by the container.
    std::vector<objc::Ref<UIViewController>> children;

    static Class cls();
    // The view, loading it first when needed.
    UIView* loadedView();
    // The children that are on screen with this controller (a container's
    // visible child; else the added children whose views lie in this view).
    virtual std::vector<objc::Ref<UIViewController>> visibleChildren() const;
    // What childViewControllers answers.
    virtual std::vector<objc::Ref<UIViewController>> childControllers() const { return children; }
    // Takes `child` out of this controller's children (removeFromParentViewController).
    virtual void removeChild(UIViewController* child);
    // The outermost controller of the parent chain: the one that presents for this one.
    UIViewController* presentationContext();
    // How the screen and the transcript name this controller: "Title (Class)".
    virtual std::string label() const;
    // Why this controller cannot be presented now (empty when it can).
    virtual std::string presentationProblem() { return {}; }
};

namespace uikit {
// Sends viewWillAppear: / viewDidAppear: (or the disappear pair) to `vc` and to
// its visible children.
void appear(UIViewController* vc, bool animated);
void disappear(UIViewController* vc, bool animated);
// The halves, for transitions that end on a later turn of the main queue.
void willAppear(UIViewController* vc, bool animated);
void didAppear(UIViewController* vc, bool animated);
void willDisappear(UIViewController* vc, bool animated);
void didDisappear(UIViewController* vc, bool animated);
}  // namespace uikit
