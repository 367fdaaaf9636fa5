#pragma once

#include "platform/runtime/Runtime.h"

// A row's place in a table: its section and its row within the section.
// Equal paths compare equal by value, as on a device.
struct NSIndexPath : objc_object {
    long section = 0;
    long row = 0;

    static Class cls();
    static objc::Ref<NSIndexPath> make(long row, long section);
};
