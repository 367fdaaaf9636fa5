#pragma once

// Host events: that a host implementation ran, and what it did with the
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

// The host's own implementation of `-[className selector]` (or `+[...]`) has run.
inline void recordHostCall(const char* className, SEL cmd, bool classMethod = false) {
    recordHostEvent(std::string(classMethod ? "+[" : "-[") + className + " " + sel_getName(cmd) + "]");
}

}  // namespace host
