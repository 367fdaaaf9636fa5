/*
 * Implements bar button items: two initialisers store an own title or a system item together with
 * a weakly held target and an action. shownTitle turns either one into text, and tapBarButtonItem
 * delivers the action through sendAction. The title getter answers nil for an empty shown title,
 * so an item with neither its own title nor a system item reads as untitled.
 */
#include "UIBarButtonItem.h"

#include <string_view>

#include "TargetAction.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UIBarButtonItem::cls() { return objc::namedClass<"UIBarButtonItem">(); }

std::string UIBarButtonItem::shownTitle() const {
    // An own title always wins over a system item, even when it is empty.
    if (title) return *title;
    // The platform's system items, by value.
    switch (systemItem) {
        case 0:
            return "Done";
        case 1:
            return "Cancel";
        case 2:
            return "Edit";
        case 3:
            return "Save";
        case 4:
            return "Add";
        case 14:
            return "Stop";
        default:
            // Values outside the named cases read as "Item 7" for 7; the default of -1 gives an
            // empty string.
            return systemItem < 0 ? "" : "Item " + std::to_string(systemItem);
    }
}

namespace uikit {

void tapBarButtonItem(UIBarButtonItem* item) {
    if (!item || !item->action) return;
    // The target is locked for the whole send; a deallocated target ends the tap silently.
    objc::ObjectRef target = item->target.lock();
    if (!target) return;
    // Retaining the item keeps the sender alive while the target's action runs.
    objc::Ref<UIBarButtonItem> sender(item);
    sendAction(target, item->action, sender.get());
}

}  // namespace uikit

namespace {

ObjectRef initWithTitle(id obj, SEL, id title, long style, id target, SEL action) {
    auto& item = objc::self<UIBarButtonItem>(obj);
    if (title) item.title = objc::textOf(title);
    item.style = style;
    item.target = target;
    item.action = action;
    return obj;
}

ObjectRef initWithSystemItem(id obj, SEL, long systemItem, id target, SEL action) {
    auto& item = objc::self<UIBarButtonItem>(obj);
    item.systemItem = systemItem;
    // Only the Done item changes the style, to Done (2); every other item keeps plain.
    if (systemItem == uikit::kBarButtonSystemItemDone) item.style = uikit::kBarButtonItemStyleDone;
    item.target = target;
    item.action = action;
    return obj;
}

ObjectRef title(id obj, SEL) {
    std::string shown = objc::self<UIBarButtonItem>(obj).shownTitle();
    return shown.empty() ? nullptr : objc::str(shown);
}
void setTitle(id obj, SEL, id title) {
    if (title)
        objc::self<UIBarButtonItem>(obj).title = objc::textOf(title);
    else
        objc::self<UIBarButtonItem>(obj).title.reset();
}
long style(id obj, SEL) { return objc::self<UIBarButtonItem>(obj).style; }
ObjectRef target(id obj, SEL) { return objc::self<UIBarButtonItem>(obj).target.lock(); }
void setTarget(id obj, SEL, id target) { objc::self<UIBarButtonItem>(obj).target = target; }
SEL action(id obj, SEL) { return objc::self<UIBarButtonItem>(obj).action; }
void setAction(id obj, SEL, SEL action) { objc::self<UIBarButtonItem>(obj).action = action; }

objc::ClassRegistration barButtonItemClass("NSObject", [] {
    objc::ClassBuilder("UIBarButtonItem", "NSObject")
        .instances<UIBarButtonItem>()
        .method("initWithTitle:style:target:action:", &initWithTitle)
        .method("initWithBarButtonSystemItem:target:action:", &initWithSystemItem)
        .method("title", &title)
        .method("setTitle:", &setTitle)
        .method("style", &style)
        .method("target", &target)
        .method("setTarget:", &setTarget)
        .method("action", &action)
        .method("setAction:", &setAction)
        .build();
});

}  // namespace
