#pragma once

#include <vector>

#include "UIViewController.h"

namespace uikit {
// Window levels, with the platform's values: a higher level is drawn above a lower one.
inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;
}  // namespace uikit

struct UIWindow : UIView {
    objc::Ref<UIViewController> rootViewController;
    double windowLevel = uikit::kWindowLevelNormal;
    static Class cls();
    void setRoot(UIViewController* vc);
};

// The application: the windows on screen and the key window among them.
struct UIApplication : objc_object {
    objc::Ref<UIWindow> keyWindow;
    // The windows on screen in the order they are drawn, bottom first: by
    // level, then in the order they were shown. The application keeps a
    // window while it is on screen.
    std::vector<objc::Ref<UIWindow>> windows;

    static Class cls();
    static UIApplication& shared();
    // Drops every window and everything on it (a new process life, tests).
    static void reset();

    // Puts `window` on screen (above the others of its level); `makeKey`
    // also makes it the key window.
    void show(UIWindow* window, bool makeKey);
    // Takes `window` off screen; when it was key, the top-most window left
    // on screen becomes key.
    void hide(UIWindow* window);
};
