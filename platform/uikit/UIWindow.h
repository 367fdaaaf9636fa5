#pragma once

#include "UIViewController.h"

struct UIWindow : UIView {
    objc::Ref<UIViewController> rootViewController;
    static Class cls();
    void setRoot(UIViewController* vc);
};

// The application: its key window.
struct UIApplication : objc_object {
    objc::Ref<UIWindow> keyWindow;
    static Class cls();
    static UIApplication& shared();
    // Drops the key window and everything on it (a new process life, tests).
    static void reset();
};
