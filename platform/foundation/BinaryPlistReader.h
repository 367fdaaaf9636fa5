#pragma once

// Binary property lists (bplist00) read here rather than by libplist, which
// hands some values back changed (whole numbers from 2^63, dates beyond 32
// bits of seconds or with fractions) and aborts the process on a text that
// holds a NUL.

#include <string_view>

#include "platform/runtime/Runtime.h"

namespace platform::plist {

// The object tree of a binary list; nil when `bytes` are not one, or hold
// what the writer could not give back the same (a text with a NUL or a lone
// surrogate, a reference loop, containers nested deeper than kMaxDepth, or
// shared containers that would unfold into more objects than the list has
// bytes).
objc::ObjectRef readBinary(std::string_view bytes, bool mutableContainers);

}  // namespace platform::plist
