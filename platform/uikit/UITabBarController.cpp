/*
 * Builds a container controller whose children sit in a list, with one of them as the selection.
 * select() swaps the selected child's view into this controller's view. It sends disappear and
 * appear only while this controller's view is in a window. The runtime methods replace the list
 * (moving each child's parent link), choose a child by object or by index, and report the selected
 * index. Replacing the list always selects its first entry afresh.
 */
#include "UITabBarController.h"

#include <algorithm>
#include <climits>

#include "UIWindow.h"
#include "platform/foundation/NSArray.h"

using objc::ObjectRef;

Class UITabBarController::cls() { return objc::namedClass<"UITabBarController">(); }

// Only the selected child is reported as visible; with no selection the list is empty.
std::vector<objc::Ref<UIViewController>> UITabBarController::visibleChildren() const {
    if (!selected) return {};
    return {selected};
}

void UITabBarController::select(UIViewController* vc) {
    // Choosing the child that is already selected returns at once, so no disappear and appear pair
    // is sent.
    if (vc == selected.get()) return;
    // Whether the controller is on screen is read before anything changes, so the old child's
    // disappear and the new child's appear follow the same answer.
    bool onScreen = view && view->window();
    objc::Ref<UIViewController> old = selected;
    // The old child is told it disappears while its view is still in place, before the selection
    // moves.
    if (onScreen && old) uikit::disappear(old.get(), false);
    selected = vc;
    // The local `old` reference keeps the previous child alive after `selected` no longer holds
    // it, so its view can still be taken out.
    if (old && old->view) old->view->removeFromSuperview();
    if (vc) {
        // The new child's view is put into this controller's view before appear is sent, so it is
        // already in the window when told.
        loadedView()->addSubview(vc->loadedView());
        if (onScreen) uikit::appear(vc, false);
    }
}

namespace {

ObjectRef viewControllers(id obj, SEL) {
    // The list is copied into a new array, so changing the returned array does not change the
    // tabs.
    std::vector<ObjectRef> items(objc::self<UITabBarController>(obj).viewControllers.begin(), objc::self<UITabBarController>(obj).viewControllers.end());
    return NSArray::make(std::move(items));
}

void setViewControllers(id obj, SEL, id list) {
    auto& tab = objc::self<UITabBarController>(obj);
    // Every outgoing child has its parent link cleared before the list is emptied.
    for (auto& old : tab.viewControllers) old->parent = objc::WeakRef<UIViewController>();
    tab.viewControllers.clear();
    // An argument that is not an array leaves no tabs, and items that are not view controllers are
    // skipped.
    if (auto* array = objc::as<NSArray>(list))
        for (auto& item : array->items)
            if (auto* vc = objc::as<UIViewController>(item)) {
                tab.viewControllers.emplace_back(vc);
                vc->parent = &tab;
            }
    // The first child is selected, or nothing when the list is empty; if it is already selected,
    // select() does nothing.
    tab.select(tab.viewControllers.empty() ? nullptr : tab.viewControllers.front().get());
}

ObjectRef selectedViewController(id obj, SEL) { return objc::self<UITabBarController>(obj).selected; }
// An argument that is not a view controller becomes nullptr, which clears the selection.
void setSelectedViewController(id obj, SEL, id vc) { objc::self<UITabBarController>(obj).select(objc::as<UIViewController>(vc)); }
void setSelectedIndex(id obj, SEL, unsigned long index) {
    auto& tab = objc::self<UITabBarController>(obj);
    // An index past the end is ignored and the selection stays as it was.
    if (index < tab.viewControllers.size()) tab.select(tab.viewControllers[index].get());
}
// The platform's "not found" (NSNotFound) when nothing is selected.
unsigned long selectedIndex(id obj, SEL) {
    auto& tab = objc::self<UITabBarController>(obj);
    // This is a linear search: with the selected child third in the list, the answer is 2.
    for (std::size_t i = 0; i < tab.viewControllers.size(); ++i)
        if (tab.viewControllers[i] == tab.selected) return i;
    // The same value comes back when the selected child was set directly and is not in the list.
    return static_cast<unsigned long>(LONG_MAX);
}

objc::ClassRegistration tabBarClass("UIViewController", [] {
    objc::ClassBuilder("UITabBarController", "UIViewController")
        .instances<UITabBarController>()
        .method("viewControllers", &viewControllers)
        .method("setViewControllers:", &setViewControllers)
        .method("selectedViewController", &selectedViewController)
        .method("setSelectedViewController:", &setSelectedViewController)
        .method("setSelectedIndex:", &setSelectedIndex)
        .method("selectedIndex", &selectedIndex)
        .build();
});

}  // namespace
