#pragma once

#include "UINavigationBar.h"
#include "UIViewController.h"

// A stack of screens under a navigation bar; the top one is on screen.
struct UINavigationController : UIViewController {
    std::vector<objc::Ref<UIViewController>> stack;
    objc::Ref<UINavigationBar> navigationBar;

    static Class cls();
    UIViewController* top() const { return stack.empty() ? nullptr : stack.back().get(); }
    // Raises UIKitException for nil, a navigation controller, or a controller already in use.
    void push(UIViewController* vc, bool animated);
    // The controller taken off the top; nil when only the root is left.
    objc::Ref<UIViewController> pop(bool animated);
    std::vector<objc::Ref<UIViewController>> visibleChildren() const override;
    // Its children are its stack.
    std::vector<objc::Ref<UIViewController>> childControllers() const override { return stack; }
    void removeChild(UIViewController* child) override;
    std::string label() const override;

private:
    void showTop();
};

namespace uikit {
// The user taps the back button: the top controller is popped, animated,
// through popViewControllerAnimated: (so subclasses and hooks see it). With
// only the root left there is no back button and nothing happens; answers
// whether a controller was popped.
bool tapBack(UINavigationController* nav);
}  // namespace uikit
