#pragma once

// Host events beyond the bare call: what a host implementation did, with the
// arguments it was given, so that a scenario or a test can see them arrive.

#include <string>

#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"

namespace host {

// A text in quotes, "nil", or the class of any other object.
inline std::string describeArgument(id arg) {
    if (!arg) return "nil";
    if (objc::as<NSString>(arg)) return "\"" + objc::textOf(arg) + "\"";
    return class_getName(object_getClass(arg));
}

inline std::string yesNo(bool value) { return value ? "YES" : "NO"; }

// Adds "host: <what>" to the transcript.
inline void recordHostEvent(const std::string& what) { platform::Transcript::shared().add("host: " + what); }

}  // namespace host
