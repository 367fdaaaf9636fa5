/*
 * Registers the Objective-C classes UINavigationItem and UINavigationBar, binding each selector to
 * a free function that reaches the C++ object through objc::self and reads or writes one of its
 * fields. A navigation item's title falls back to its owning controller's title until a title of
 * its own is set, so the title message answers whichever one is shown.
 */
#include "UINavigationBar.h"

#include "UIViewController.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UINavigationItem::cls() { return objc::namedClass<"UINavigationItem">(); }

Class UINavigationBar::cls() { return objc::namedClass<"UINavigationBar">(); }

// The owner is held weakly, so the item does not keep its controller alive; once that controller
// is gone, the fallback title is empty.
objc::Ref<UINavigationItem> UINavigationItem::make(UIViewController* owner) {
    auto item = objc::createInstance<UINavigationItem>(cls());
    item->owner = owner;
    return item;
}

std::string UINavigationItem::shownTitle() const {
    // A title that has been set wins even when it is empty; only an unset title, such as one
    // cleared by setTitle: with nil, defers to the owner.
    if (title) return *title;
    auto vc = owner.lock();
    return vc ? vc->title : std::string();
}

namespace {

ObjectRef title(id obj, SEL) {
    std::string shown = objc::self<UINavigationItem>(obj).shownTitle();
    // An empty shown title, whether set or inherited, is answered as nil rather than as an empty
    // string.
    return shown.empty() ? nullptr : objc::str(shown);
}
void setTitle(id obj, SEL, id title) {
    // nil empties the optional, which brings back the fallback to the owner's title; any other
    // object is stored as its text.
    if (title)
        objc::self<UINavigationItem>(obj).title = objc::textOf(title);
    else
        objc::self<UINavigationItem>(obj).title.reset();
}
ObjectRef leftBarButtonItem(id obj, SEL) { return objc::self<UINavigationItem>(obj).leftBarButtonItem; }
// objc::as yields nil for an object of another class, so passing something other than a bar button
// item clears the slot.
void setLeftBarButtonItem(id obj, SEL, id button) { objc::self<UINavigationItem>(obj).leftBarButtonItem = objc::as<UIBarButtonItem>(button); }
ObjectRef rightBarButtonItem(id obj, SEL) { return objc::self<UINavigationItem>(obj).rightBarButtonItem; }
void setRightBarButtonItem(id obj, SEL, id button) { objc::self<UINavigationItem>(obj).rightBarButtonItem = objc::as<UIBarButtonItem>(button); }

ObjectRef tintColor(id obj, SEL) { return objc::self<UINavigationBar>(obj).tintColor; }
// As with the bar button items, an object that is not a colour clears the tint.
void setTintColor(id obj, SEL, id color) { objc::self<UINavigationBar>(obj).tintColor = objc::as<UIColor>(color); }

objc::ClassRegistration navigationItemClass("NSObject", [] {
    objc::ClassBuilder("UINavigationItem", "NSObject")
        .instances<UINavigationItem>()
        .method("title", &title)
        .method("setTitle:", &setTitle)
        .method("leftBarButtonItem", &leftBarButtonItem)
        .method("setLeftBarButtonItem:", &setLeftBarButtonItem)
        .method("rightBarButtonItem", &rightBarButtonItem)
        .method("setRightBarButtonItem:", &setRightBarButtonItem)
        .build();
});

objc::ClassRegistration navigationBarClass("UIView", [] {
    objc::ClassBuilder("UINavigationBar", "UIView")
        .instances<UINavigationBar>()
        .method("tintColor", &tintColor)
        .method("setTintColor:", &setTintColor)
        .build();
});

}  // namespace
