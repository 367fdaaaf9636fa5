#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

// A button of a navigation bar: a title (its own, or the system item's) and an
// action sent to a weakly held target.
struct UIBarButtonItem : objc_object {
    std::optional<std::string> title;
    long style = 0;        // plain
    long systemItem = -1;  // none
    objc::WeakRef<objc_object> target;
    SEL action = nullptr;

    static Class cls();
    // The title shown: its own, else the system item's name.
    std::string shownTitle() const;
};

namespace uikit {
// The user taps the item: its action goes to its target, with the item as the
// sender when the action takes one. A target that is gone receives nothing.
void tapBarButtonItem(UIBarButtonItem* item);
}  // namespace uikit
