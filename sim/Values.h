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

// How a result of type `type` is shown after "=> ": a string object as its
// quoted text, nil, YES/NO, void, numbers, {x,y,w,h}, or else the object's class name.
std::string formatResult(const objc::Value& value, objc::Type type);

// A number in its shortest exact form ("3", "0.5").
std::string formatNumber(double number);

}  // namespace sim
