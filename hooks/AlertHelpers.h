#pragma once

// The steps every sheet and alert of the library goes through, by message to
// the platform: create it, add its actions, pass it through `createPopOver`,
// present it on what a fresh `TopVC` finds.

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

namespace vorl {

// Alert styles and action styles, as the platform numbers them.
constexpr long kActionSheet = 0;
constexpr long kAlert = 1;
constexpr long kActionDefault = 0;
constexpr long kActionCancel = 1;

// `alertControllerWithTitle:message:preferredStyle:`; an absent text is nil.
objc::ObjectRef makeAlert(const std::optional<std::string>& title, const std::optional<std::string>& message,
                          long style);
// `actionWithTitle:style:handler:` then `addAction:`; an empty handler makes an action without one.
void addAction(id alert, const std::string& title, long style, std::function<void()> handler = {});
// Sends `createPopOver` to the alert.
void createPopOver(id alert);
// Presents `controller` animated, without a completion, on what a fresh TopVC's
// `getTopVC` returns; false (and nothing presented) when it returns nothing.
bool presentOnTopViewController(id controller);

}  // namespace vorl
