#pragma once

#include <cstdint>

#include "platform/runtime/Runtime.h"

// A reference to another object of a keyed archive, as binary property lists
// store it. Kept so that a list read from a file is written back as it was.
struct KeyedArchiverUID : objc_object {
    std::uint64_t value = 0;
    static Class cls();
    static objc::Ref<KeyedArchiverUID> make(std::uint64_t value);
};
