#pragma once

// Text as property lists store it: UTF-8 in memory, ASCII or UTF-16 (big
// endian) in binary lists. A text that holds a NUL, or bytes that are not
// UTF-8, cannot be written in both formats and come back the same, so it is
// refused both ways.

#include <optional>
#include <string>
#include <string_view>

namespace platform::plist {

// Whether `text` is UTF-8 without a NUL.
bool representable(std::string_view text);

// `text` (representable) as UTF-16 code units, big endian, two bytes each.
std::string utf16BigEndian(std::string_view text);

// The UTF-8 text of big-endian UTF-16 code units (`bytes`, two a unit); nothing when they
// hold a NUL or a lone surrogate.
std::optional<std::string> fromUtf16BigEndian(std::string_view bytes);

}  // namespace platform::plist
