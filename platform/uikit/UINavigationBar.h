#pragma once

#include <optional>
#include <string>

#include "UIBarButtonItem.h"
#include "UIColor.h"
#include "UIView.h"

struct UIViewController;

// What a controller shows in the navigation bar while it is on top: a title
// (its controller's title unless set) and a left and a right bar button item.
struct UINavigationItem : objc_object {
    std::optional<std::string> title;
    objc::WeakRef<UIViewController> owner;
    objc::Ref<UIBarButtonItem> leftBarButtonItem;
    objc::Ref<UIBarButtonItem> rightBarButtonItem;

    static Class cls();
    static objc::Ref<UINavigationItem> make(UIViewController* owner);
    std::string shownTitle() const;
};

// The bar at the top of a navigation controller.
struct UINavigationBar : UIView {
    objc::Ref<UIColor> tintColor;
    static Class cls();
};
