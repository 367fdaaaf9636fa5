#include "UITabBarController.h"

#include <algorithm>

#include "UIWindow.h"
#include "platform/foundation/NSArray.h"

using objc::ObjectRef;

Class UITabBarController::cls() {
    static Class c = objc::requireClass("UITabBarController");
    return c;
}

std::vector<objc::Ref<UIViewController>> UITabBarController::visibleChildren() const {
    if (!selected) return {};
    return {selected};
}

void UITabBarController::select(UIViewController* vc) {
    if (vc == selected.get()) return;
    bool onScreen = view && view->window.lock();
    objc::Ref<UIViewController> old = selected;
    if (onScreen && old) uikit::disappear(old.get(), false);
    selected = vc;
    if (vc) {
        loadedView()->addSubview(vc->loadedView());
        if (old && old->view) old->view->removeFromSuperview();
        if (onScreen) uikit::appear(vc, false);
    }
}

namespace {

UITabBarController& self(id obj) { return *static_cast<UITabBarController*>(obj); }

ObjectRef viewControllers(id obj, SEL) {
    std::vector<ObjectRef> items(self(obj).viewControllers.begin(), self(obj).viewControllers.end());
    return NSArray::make(std::move(items));
}

void setViewControllers(id obj, SEL, id list) {
    auto& tab = self(obj);
    tab.viewControllers.clear();
    if (auto* array = objc::as<NSArray>(list))
        for (auto& item : array->items)
            if (auto* vc = objc::as<UIViewController>(item)) {
                tab.viewControllers.emplace_back(vc);
                vc->parent = &tab;
            }
    tab.select(tab.viewControllers.empty() ? nullptr : tab.viewControllers.front().get());
}

ObjectRef selectedViewController(id obj, SEL) { return self(obj).selected; }
void setSelectedViewController(id obj, SEL, id vc) { self(obj).select(objc::as<UIViewController>(vc)); }
void setSelectedIndex(id obj, SEL, unsigned long index) {
    auto& tab = self(obj);
    if (index < tab.viewControllers.size()) tab.select(tab.viewControllers[index].get());
}

objc::ClassRegistration tabBarClass("UIViewController", [] {
    objc::ClassBuilder("UITabBarController", "UIViewController")
        .instances<UITabBarController>()
        .method("viewControllers", &viewControllers)
        .method("setViewControllers:", &setViewControllers)
        .method("selectedViewController", &selectedViewController)
        .method("setSelectedViewController:", &setSelectedViewController)
        .method("setSelectedIndex:", &setSelectedIndex)
        .build();
});

}  // namespace
