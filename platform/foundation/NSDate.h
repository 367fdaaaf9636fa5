#pragma once

#include "platform/runtime/Runtime.h"

// A moment, in seconds since 1 January 2001 (the platform's reference date).
struct NSDate : objc_object {
    double secondsSinceReferenceDate = 0;
    static Class cls();
    static objc::Ref<NSDate> make(double secondsSinceReferenceDate);
};
