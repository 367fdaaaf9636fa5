#pragma once

// Binary property lists (bplist00) written here rather than by libplist,
// whose writer slows down more than linearly on large lists and cannot give
// every value back as it was read (whole numbers from 2^63, dates beyond 32
// bits of seconds or with fractions).
//
// The layout: the header, every object once (equal texts and keys shared,
// containers as lists of references to other objects), the table of where
// each object starts, and the trailer that says how wide the references and
// offsets are, how many objects there are, which one is the root and where
// the table starts.

#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

namespace platform::plist {

// The tree as a binary property list; nullopt when it holds something a
// property list cannot (another kind of object, a text that is not UTF-8 or
// holds a NUL, a tree nested deeper than kMaxDepth or holding itself).
std::optional<std::string> writeBinary(id root);

// How deep containers may nest, in lists read and written alike.
inline constexpr int kMaxDepth = 512;

}  // namespace platform::plist
