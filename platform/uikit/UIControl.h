#pragma once

#include <vector>

#include "UIView.h"

// Control events, with the platform's values.
enum UIControlEvents : unsigned long {
    UIControlEventTouchDown = 1,
    UIControlEventTouchUpInside = 1 << 6,
    UIControlEventValueChanged = 1 << 12,
    UIControlEventAllEvents = 0xFFFFFFFF,
};

// A view that sends actions to targets when its events happen. Targets are
// held weakly, as on a device; each target and action pair is kept once, with
// the union of the events added for it. A nil target (the responder chain on
// a device) receives nothing here.
struct UIControl : UIView {
    struct Entry {
        objc::WeakRef<objc_object> target;
        SEL action = nullptr;
        unsigned long events = 0;
    };
    std::vector<Entry> entries;  // in the order added
    bool enabled = true;
    bool selected = false;
    bool highlighted = false;

    static Class cls();
    void addTarget(id target, SEL action, unsigned long events);
    // A nil target stands for every target, a null action for every action.
    void removeTarget(id target, SEL action, unsigned long events);
    // Sends, in the order added, the action of every entry listening for any of `events`.
    void sendActions(unsigned long events);
    // The control's state bits: highlighted 1, disabled 2, selected 4.
    unsigned long state() const;
};
