#pragma once

#include <variant>

#include "platform/runtime/Runtime.h"

// A boxed bool, whole number or real number. Whole numbers are signed 64-bit
// ones, except those from 2^63 to 2^64-1, which property lists may carry.
struct NSNumber : objc_object {
    std::variant<bool, long, double, unsigned long> value{false};
    static Class cls();
    static objc::Ref<NSNumber> make(bool v);
    static objc::Ref<NSNumber> make(long v);
    static objc::Ref<NSNumber> make(double v);
    // Kept unsigned only from 2^63 on; below that it is the same as make(long).
    static objc::Ref<NSNumber> makeUnsigned(unsigned long v);
    bool boolValue() const;
    long longValue() const;
    double doubleValue() const;
};
