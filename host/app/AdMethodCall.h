#pragma once

// Sends one of the app's ad methods the way the app reaches it, and reports
// what came of it: class methods go to the class, instance methods
// (initialisers too) to a fresh allocation that the caller lets go of at once.

#include <span>
#include <string>

#include "host/frameworks/FBSharedFramework/AdClasses.h"

namespace host {

struct AdCall {
    objc::Value result;
    bool hostCodeRan = false;       // the app's own implementation ran
    bool receiverSurvived = false;  // instance methods: the allocation outlived its creator's reference
};

AdCall callAdMethod(const AdMethod& method, std::span<const objc::Value> arguments);

// The host event the app's own implementation of `method` records.
std::string adHostEvent(const AdMethod& method);

}  // namespace host
