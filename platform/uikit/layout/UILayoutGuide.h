#pragma once

#include <string>

#include "platform/uikit/UIView.h"

// A rectangle in a view's layout that draws nothing: the view's margins, its
// safe area (the whole view here: the simulated screen has no insets), or one
// of the view's own (`addLayoutGuide:`).
struct UILayoutGuide : objc_object {
    enum class Kind { Custom, Margins, SafeArea };
    objc::WeakRef<UIView> owningView;
    Kind kind = Kind::Custom;
    std::string identifier;
    uikit::LayoutVariables layoutVars;

    static Class cls();
    static objc::Ref<UILayoutGuide> make(UIView* owner, Kind kind);
    // The guide's rectangle in its owning view's coordinates, as last solved.
    CGRect layoutFrame() const;
};
