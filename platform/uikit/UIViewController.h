#pragma once

#include <string>
#include <vector>

#include "UIView.h"

// A screen. Its view is made on first access (then `viewDidLoad`); appearance
// callbacks are sent through the runtime so that subclasses and hooks see them.
struct UIViewController : objc_object {
    objc::Ref<UIView> view;  // nil until loaded
    std::string title;
    objc::WeakRef<UIViewController> parent;

    static Class cls();
    // The view, loading it first when needed.
    UIView* loadedView();
    // The children that are on screen with this controller (a container's visible child).
    virtual std::vector<objc::Ref<UIViewController>> visibleChildren() const { return {}; }
};

namespace uikit {
// Sends viewWillAppear: / viewDidAppear: (or the disappear pair) to `vc` and to
// its visible children.
void appear(UIViewController* vc, bool animated);
void disappear(UIViewController* vc, bool animated);
}  // namespace uikit
