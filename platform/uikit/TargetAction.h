#pragma once

#include "platform/runtime/Runtime.h"

namespace uikit {

// Sends a control's action to its target, as the platform does: with the
// sender when the action takes one object, without it when it takes none.
// An action the target does not answer in either form is reported, not sent.
void sendAction(id target, SEL action, id sender);

}  // namespace uikit
