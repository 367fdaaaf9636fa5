#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

namespace uikit {
enum AlertActionStyle : long { kAlertActionDefault = 0, kAlertActionCancel = 1, kAlertActionDestructive = 2 };
}

// One choice of an alert: a title, a style and a handler block (void(id action)).
struct UIAlertAction : objc_object {
    std::optional<std::string> title;
    long style = uikit::kAlertActionDefault;
    objc::ObjectRef handler;  // nil: none
    bool enabled = true;

    static Class cls();
};
