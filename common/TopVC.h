#pragma once

// Finds the view controller on which the library presents its sheets, alerts
// and screens: from the key window's root, through a navigation controller's
// visible controller, a tab bar controller's selected controller and
// presented controllers. Nothing is kept between calls.

#include "platform/runtime/Runtime.h"

// A runtime class ("TopVC"); callers make a fresh one, ask `getTopVC` once and drop it.
struct TopVC : objc_object {
    static Class cls();
    static objc::Ref<TopVC> make();
    // The top-most view controller, or nil when there is no key window or no root.
    virtual objc::ObjectRef getTopVC();
};

namespace vorl {

// Defines the runtime class "TopVC"; run once by the library's load-time entry.
void defineTopVC();

// UIApplication's class-level walk, from `controller`: nil for nil; a
// navigation controller gives the walk of its visible controller (nil when it
// has none); a tab bar controller with a selected controller the walk of that
// one; then a presented controller the walk of that one; else `controller`.
objc::ObjectRef topViewController(id controller);
// The same walk from the root view controller of the shared application's key window.
objc::ObjectRef topViewController();

}  // namespace vorl
