#pragma once

// Values as scenarios write them and as the simulator prints them: nil, YES,
// NO, whole and real numbers, {x,y,w,h} rects and "text".

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Runtime.h"

namespace sim {

// The value a bare word stands for: nil, YES, NO, a number (whole: long; with
// a point: double) or {x,y,w,h} (a CGRect). Nothing for any other word.
std::optional<objc::Value> parseLiteral(std::string_view word);

// Text in double quotes, escaped the way scenarios write it.
std::string quote(std::string_view text);

// `text` as it is safe to print on a terminal: every control character escaped
// (\r and \t by name, other C0 controls and DEL as \xHH, C1 controls as
// \u00HH), and so is every byte that is not part of UTF-8 text. Line breaks
// stay, as what a line shows has them escaped already; backslashes and quotes
// stay as they are.
std::string printable(std::string_view text);

// How a result of type `type` is shown after "=> ": a string object as its
// quoted text, nil, YES/NO, void, numbers, {x,y,w,h}, or else the object's class name.
std::string formatResult(const objc::Value& value, objc::Type type);

// A number in its shortest exact form ("3", "0.5").
std::string formatNumber(double number);

}  // namespace sim
