#pragma once

#include <variant>

#include "platform/runtime/Runtime.h"

// A boxed bool, whole number or real number.
struct NSNumber : objc_object {
    std::variant<bool, long, double> value{false};
    static Class cls();
    static objc::Ref<NSNumber> make(bool v);
    static objc::Ref<NSNumber> make(long v);
    static objc::Ref<NSNumber> make(double v);
    bool boolValue() const;
    long longValue() const;
    double doubleValue() const;
};
