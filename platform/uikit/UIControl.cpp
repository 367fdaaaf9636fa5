/*
 * Keeps a control's target-action entries and its enabled, selected and highlighted flags, and
 * exposes them to the runtime as UIControl methods. addTarget merges into an existing entry for
 * the same target and action. removeTarget clears event bits and drops entries left empty.
 * sendActions delivers through uikit::sendAction to each entry whose events overlap the ones sent,
 * working from a snapshot so that actions may edit the list.
 */
#include "UIControl.h"

#include <algorithm>

#include "TargetAction.h"

using objc::ObjectRef;

Class UIControl::cls() { return objc::namedClass<"UIControl">(); }

void UIControl::addTarget(id target, SEL action, unsigned long events) {
    // A null action or zero events would make an entry that nothing could fire, so none is stored.
    if (!action || !events) return;
    for (Entry& e : entries)
        if (e.action == action && e.target.lock().get() == target) {
            // The same pair is already held, so the new bits are ORed in: TouchDown (1) then
            // TouchUpInside (64) leaves one entry with 65.
            e.events |= events;
            return;
        }
    entries.push_back({target, action, events});
}

void UIControl::removeTarget(id target, SEL action, unsigned long events) {
    for (Entry& e : entries) {
        ObjectRef held = e.target.lock();
        // An entry is skipped when a non-nil target or a non-null action is given and it does not
        // match. A nil target with a null action therefore clears the bits from every entry.
        if ((target && held.get() != target) || (action && e.action != action)) continue;
        e.events &= ~events;
    }
    // An entry left with no events is dropped, so the list never holds a zero-event entry.
    std::erase_if(entries, [](const Entry& e) { return e.events == 0; });
}

void UIControl::sendActions(unsigned long events) {
    // Holds the control for the whole send, in case an action releases the last other reference to
    // it.
    objc::Ref<UIControl> keepAlive(this);
    // An action may add or remove targets: send to the entries as they were.
    std::vector<Entry> listening;
    for (const Entry& e : entries)
        if (e.events & events) listening.push_back(e);
    for (const Entry& e : listening)
        if (ObjectRef target = e.target.lock()) uikit::sendAction(target, e.action, this);
}

// Disabled is the inverted flag: a disabled, selected control gives 2 | 4 = 6.
unsigned long UIControl::state() const { return (highlighted ? 1 : 0) | (enabled ? 0 : 2) | (selected ? 4 : 0); }

namespace {

void addTarget(id obj, SEL, id target, SEL action, unsigned long events) { objc::self<UIControl>(obj).addTarget(target, action, events); }
void removeTarget(id obj, SEL, id target, SEL action, unsigned long events) {
    objc::self<UIControl>(obj).removeTarget(target, action, events);
}
void sendActionsForControlEvents(id obj, SEL, unsigned long events) { objc::self<UIControl>(obj).sendActions(events); }
unsigned long allControlEvents(id obj, SEL) {
    unsigned long all = 0;
    // The union of every entry's events; 0 when there are none.
    for (const auto& e : objc::self<UIControl>(obj).entries) all |= e.events;
    return all;
}
bool isEnabled(id obj, SEL) { return objc::self<UIControl>(obj).enabled; }
void setEnabled(id obj, SEL, bool on) { objc::self<UIControl>(obj).enabled = on; }
bool isSelected(id obj, SEL) { return objc::self<UIControl>(obj).selected; }
void setSelected(id obj, SEL, bool on) { objc::self<UIControl>(obj).selected = on; }
bool isHighlighted(id obj, SEL) { return objc::self<UIControl>(obj).highlighted; }
void setHighlighted(id obj, SEL, bool on) { objc::self<UIControl>(obj).highlighted = on; }
unsigned long state(id obj, SEL) { return objc::self<UIControl>(obj).state(); }

objc::ClassRegistration controlClass("UIView", [] {
    objc::ClassBuilder("UIControl", "UIView")
        .instances<UIControl>()
        .method("addTarget:action:forControlEvents:", &addTarget)
        .method("removeTarget:action:forControlEvents:", &removeTarget)
        .method("sendActionsForControlEvents:", &sendActionsForControlEvents)
        .method("allControlEvents", &allControlEvents)
        .method("isEnabled", &isEnabled)
        .method("setEnabled:", &setEnabled)
        .method("isSelected", &isSelected)
        .method("setSelected:", &setSelected)
        .method("isHighlighted", &isHighlighted)
        .method("setHighlighted:", &setHighlighted)
        .method("state", &state)
        .build();
});

}  // namespace
