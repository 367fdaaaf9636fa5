#pragma once

#include "UIViewController.h"

// Tabs of screens; the selected one is on screen (there may be none).
struct UITabBarController : UIViewController {
    std::vector<objc::Ref<UIViewController>> viewControllers;
    objc::Ref<UIViewController> selected;

    static Class cls();
    void select(UIViewController* vc);
    std::vector<objc::Ref<UIViewController>> visibleChildren() const override;
};
