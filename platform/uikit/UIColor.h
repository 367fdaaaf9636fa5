#pragma once

#include "platform/runtime/Runtime.h"

// A colour by its red, green, blue and alpha components, each from 0 to 1.
struct UIColor : objc_object {
    double red = 0, green = 0, blue = 0, alpha = 1;
    static Class cls();
    static objc::Ref<UIColor> make(double red, double green, double blue, double alpha = 1);
};
