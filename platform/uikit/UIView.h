#pragma once

#include <vector>

#include "platform/runtime/Runtime.h"

struct UIWindow;

// A rectangle on screen with subviews. `didMoveToWindow` is sent through the
// runtime whenever the view enters or leaves a window.
struct UIView : objc_object {
    CGRect frame{};
    bool hidden = false;
    std::vector<objc::Ref<UIView>> subviews;
    std::vector<objc::ObjectRef> gestureRecognizers;  // kept in the order added
    objc::WeakRef<UIView> superview;
    objc::WeakRef<UIWindow> window;

    static Class cls();
    static objc::Ref<UIView> make(CGRect frame = {});
    CGRect bounds() const { return {{0, 0}, frame.size}; }
    void addSubview(UIView* view);
    void removeFromSuperview();

private:
    void moveToWindow(UIWindow* newWindow);
};
