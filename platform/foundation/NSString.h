#pragma once

#include <string>

#include "platform/runtime/Runtime.h"

// Immutable text, held as UTF-8.
struct NSString : objc_object {
    std::string text;
    static Class cls();
    static objc::Ref<NSString> make(std::string text);
};

// Text changed in place.
struct NSMutableString : NSString {
    static Class cls();
    static objc::Ref<NSMutableString> make(std::string text = {});
};

namespace objc {
// The text of a string object; empty for nil or an object that is not a string.
std::string textOf(id obj);
// A string object holding `text`.
ObjectRef str(std::string text);
}  // namespace objc
