#pragma once

#include "platform/runtime/Runtime.h"

// A colour by its red, green, blue and alpha components, each from 0 to 1; or
// a dynamic colour, whose provider block (UITraitCollection -> UIColor) gives
// the colour anew each time it is resolved.
struct UIColor : objc_object {
    double red = 0, green = 0, blue = 0, alpha = 1;
    objc::ObjectRef provider;  // dynamic colours only

    static Class cls();
    static objc::Ref<UIColor> make(double red, double green, double blue, double alpha = 1);
    // The colour `color` shows in `view` now: resolved through the runtime
    // against the view's trait collection. nil for nil.
    static objc::Ref<UIColor> resolvedIn(id color, id view);
};
