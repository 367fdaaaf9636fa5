#pragma once

#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

namespace uikit {
// Bar button item styles, with the platform's values.
enum BarButtonItemStyle : long { kBarButtonItemStylePlain = 0, kBarButtonItemStyleDone = 2 };
// The system items named by the system: Done 0 ... Add 4, Stop 14.
enum BarButtonSystemItem : long { kBarButtonSystemItemDone = 0, kBarButtonSystemItemStop = 14 };
}  // namespace uikit

// A button of a navigation bar: a title (its own, or the system item's) and an
// action sent to a weakly held target.
struct UIBarButtonItem : objc_object {
    std::optional<std::string> title;
    long style = 0;        // plain
    long systemItem = -1;  // none
    objc::WeakRef<objc_object> target;
    SEL action = nullptr;

    static Class cls();
    // The title shown: its own, else the system item's name. Items such as
    // Add and Stop are drawn as icons ("+", an X) on a device; the name they
    // go by there is their accessibility label ("Add", "Stop"), so that is the
    // title here, where the screen is text.
    std::string shownTitle() const;
};

namespace uikit {
// The user taps the item: its action goes to its target, with the item as the
// sender when the action takes one. A target that is gone receives nothing.
void tapBarButtonItem(UIBarButtonItem* item);
}  // namespace uikit
