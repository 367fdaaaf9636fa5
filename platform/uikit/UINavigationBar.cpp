#include "UINavigationBar.h"

#include "UIViewController.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UINavigationItem::cls() {
    static constinit objc::ClassHandle c{"UINavigationItem"};
    return c;
}

Class UINavigationBar::cls() {
    static constinit objc::ClassHandle c{"UINavigationBar"};
    return c;
}

objc::Ref<UINavigationItem> UINavigationItem::make(UIViewController* owner) {
    auto item = objc::createInstance<UINavigationItem>(cls());
    item->owner = owner;
    return item;
}

std::string UINavigationItem::shownTitle() const {
    if (title) return *title;
    auto vc = owner.lock();
    return vc ? vc->title : std::string();
}

namespace {

UINavigationItem& item(id obj) { return *static_cast<UINavigationItem*>(obj); }

ObjectRef title(id obj, SEL) {
    std::string shown = item(obj).shownTitle();
    return shown.empty() ? nullptr : objc::str(shown);
}
void setTitle(id obj, SEL, id title) {
    if (title)
        item(obj).title = objc::textOf(title);
    else
        item(obj).title.reset();
}
ObjectRef rightBarButtonItem(id obj, SEL) { return item(obj).rightBarButtonItem; }
void setRightBarButtonItem(id obj, SEL, id button) { item(obj).rightBarButtonItem = objc::as<UIBarButtonItem>(button); }

ObjectRef tintColor(id obj, SEL) { return static_cast<UINavigationBar*>(obj)->tintColor; }
void setTintColor(id obj, SEL, id color) { static_cast<UINavigationBar*>(obj)->tintColor = objc::as<UIColor>(color); }

objc::ClassRegistration navigationItemClass("NSObject", [] {
    objc::ClassBuilder("UINavigationItem", "NSObject")
        .instances<UINavigationItem>()
        .method("title", &title)
        .method("setTitle:", &setTitle)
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
