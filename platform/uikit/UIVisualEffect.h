#pragma once

#include "platform/runtime/Runtime.h"

// An effect a visual effect view applies to what lies behind it.
struct UIVisualEffect : objc_object {
    static Class cls();
};

enum UIBlurEffectStyle : long {
    UIBlurEffectStyleExtraLight = 0,
    UIBlurEffectStyleLight = 1,
    UIBlurEffectStyleDark = 2,
};

// A blur of a given style; the style is kept for what the screen shows.
struct UIBlurEffect : UIVisualEffect {
    long style = UIBlurEffectStyleExtraLight;

    static Class cls();
    static objc::Ref<UIBlurEffect> make(long style);
};
