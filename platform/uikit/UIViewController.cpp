/*
 * Implements UIViewController for the runtime: loading the view lazily, the tree of parent and
 * child controllers, appearance callbacks and modal presentation. The C++ object holds the view, a
 * weak parent link, the children, the title, the navigation item and an optional presentation
 * style. The functions in the anonymous namespace are the Objective-C methods registered at the
 * end, and each reaches that state through objc::self. loadView, viewDidLoad and the appearance
 * selectors are sent through the runtime so that a subclass's overrides run, and the uikit
 * appear/disappear helpers walk from a controller down to its visible children.
 */
#include "UIViewController.h"

#include "Presentation.h"
#include "ScreenBounds.h"
#include "UIKitError.h"
#include "UINavigationBar.h"
#include "UINavigationController.h"
#include "platform/device/Device.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UIViewController::cls() { return objc::namedClass<"UIViewController">(); }

// On first call loadView is sent so a subclass can set view; if it leaves none, a plain
// screen-sized view is made. Either view is marked as a controller root before viewDidLoad, so
// viewDidLoad already sees the root's margins. Later calls send nothing.
UIView* UIViewController::loadedView() {
    if (!view) {
        objc::send(this, SEL_("loadView"));
        if (!view) view = UIView::make(uikit::screenBounds());
        view->becomeViewControllerRoot();
        objc::send(this, SEL_("viewDidLoad"));
    }
    return view.get();
}

// Climbs the weak parent links to the topmost controller; a controller without a parent is its own
// context.
UIViewController* UIViewController::presentationContext() {
    UIViewController* vc = this;
    while (auto up = vc->parent.lock()) vc = up.get();
    return vc;
}

// A child counts only when both views are loaded and this view is a strict ancestor of the child's
// view; the walk starts at the superview, so a child sharing this very view is skipped. Order
// follows children.
std::vector<objc::Ref<UIViewController>> UIViewController::visibleChildren() const {
    std::vector<objc::Ref<UIViewController>> shown;
    for (auto& child : children) {
        if (!view || !child->view) continue;
        for (auto v = child->view->superview(); v; v = v->superview())
            if (v.get() == view.get()) {
                shown.push_back(child);
                break;
            }
    }
    return shown;
}

void UIViewController::removeChild(UIViewController* child) {
    // Removes every entry for child and sends no callbacks.
    std::erase_if(children, [&](auto& c) { return c.get() == child; });
}

std::string UIViewController::label() const {
    // With title "Settings" on class "SettingsVC" this gives "Settings (SettingsVC)"; an empty
    // title gives just the class name.
    std::string cls = class_getName(isa);
    return title.empty() ? cls : title + " (" + cls + ")";
}

namespace uikit {

void willAppear(UIViewController* vc, bool animated) {
    if (!vc) return;
    // Loading first means the view exists before viewWillAppear: and before visibleChildren looks
    // for child views inside it.
    vc->loadedView();
    objc::send(vc, SEL_("viewWillAppear:"), animated);
    for (auto& child : vc->visibleChildren()) willAppear(child.get(), animated);
}

void didAppear(UIViewController* vc, bool animated) {
    if (!vc) return;
    // The screen is laid out before it counts as shown.
    if (vc->view) vc->view->layoutIfNeeded();
    objc::send(vc, SEL_("viewDidAppear:"), animated);
    for (auto& child : vc->visibleChildren()) didAppear(child.get(), animated);
}

void willDisappear(UIViewController* vc, bool animated) {
    if (!vc) return;
    // Disappearing neither loads nor lays out a view.
    objc::send(vc, SEL_("viewWillDisappear:"), animated);
    for (auto& child : vc->visibleChildren()) willDisappear(child.get(), animated);
}

void didDisappear(UIViewController* vc, bool animated) {
    if (!vc) return;
    objc::send(vc, SEL_("viewDidDisappear:"), animated);
    for (auto& child : vc->visibleChildren()) didDisappear(child.get(), animated);
}

void appear(UIViewController* vc, bool animated) {
    // The whole will-pass over the tree finishes before any controller hears did.
    willAppear(vc, animated);
    didAppear(vc, animated);
}

void disappear(UIViewController* vc, bool animated) {
    willDisappear(vc, animated);
    didDisappear(vc, animated);
}

}  // namespace uikit

namespace {

// Reading view loads it; isViewLoaded below only tests.
ObjectRef view(id obj, SEL) { return objc::self<UIViewController>(obj).loadedView(); }
// Setting the view directly sends neither loadView nor viewDidLoad and does not mark it as a
// controller root.
void setView(id obj, SEL, id v) { objc::self<UIViewController>(obj).view = objc::as<UIView>(v); }
bool isViewLoaded(id obj, SEL) { return static_cast<bool>(objc::self<UIViewController>(obj).view); }
// Doing nothing here makes loadedView fall back to a screen-sized view.
void loadView(id, SEL) {}
void viewDidLoad(id, SEL) {}
void appearance(id, SEL, bool) {}
ObjectRef title(id obj, SEL) {
    // An empty title reads back as nil.
    return objc::self<UIViewController>(obj).title.empty() ? nullptr
                                                           : objc::str(objc::self<UIViewController>(obj).title);
}
void setTitle(id obj, SEL, id t) { objc::self<UIViewController>(obj).title = objc::textOf(t); }
ObjectRef parentViewController(id obj, SEL) { return objc::self<UIViewController>(obj).parent.lock(); }

ObjectRef childViewControllers(id obj, SEL) {
    auto list = objc::self<UIViewController>(obj).childControllers();
    return NSArray::make(std::vector<ObjectRef>(list.begin(), list.end()));
}

// As UIKit: the child hears willMoveToParentViewController: here; the caller
// sends didMoveToParentViewController: once the child's view is in place.
void addChildViewController(id obj, SEL, id c) {
    auto& parent = objc::self<UIViewController>(obj);
    auto* child = objc::as<UIViewController>(c);
    // Checked in order: not a controller, itself, then any ancestor along the parent chain.
    if (!child) throw uikit::UIKitException("only a view controller can be added as a child");
    if (child == &parent) throw uikit::UIKitException("a view controller cannot be its own child: " + child->label());
    for (UIViewController* up = &parent; up; up = up->parent.lock().get())
        if (up == child) throw uikit::UIKitException("a view controller cannot be a child of its own child");
    // Adding a child to its current parent again is a no-op with no callbacks.
    if (child->parent.lock().get() == &parent) return;
    // Keeps the child alive while the old parent drops its strong reference.
    objc::Ref<UIViewController> held(child);
    // A move from another parent first runs the removal, so the child hears
    // didMoveToParentViewController: nil before willMoveToParentViewController: this parent.
    if (child->parent.lock()) objc::send(child, SEL_("removeFromParentViewController"));
    objc::send(child, SEL_("willMoveToParentViewController:"), obj);
    parent.children.push_back(held);
    child->parent = &parent;
}

// As UIKit: the caller sends willMoveToParentViewController: nil first; the
// child hears didMoveToParentViewController: nil here. Its view stays where it is.
void removeFromParentViewController(id obj, SEL) {
    auto& child = objc::self<UIViewController>(obj);
    auto parent = child.parent.lock();
    if (!parent) return;
    // The parent's children may hold the last strong reference; this keeps the child alive through
    // the erase and the callback.
    objc::Ref<UIViewController> held(&child);
    parent->removeChild(&child);
    child.parent = objc::WeakRef<UIViewController>();
    // Sent after the link is cleared, so parentViewController reads nil inside the callback.
    objc::send(obj, SEL_("didMoveToParentViewController:"), nullptr);
}

// Shared by will- and didMoveToParentViewController:, which do nothing by default.
void moveToParent(id, SEL, id) {}

void presentViewController(id obj, SEL, id vc, bool animated, id completion) {
    auto* presented = objc::as<UIViewController>(vc);
    // A nil controller passes through as null; any other non-controller object throws.
    if (vc && !presented) throw uikit::UIKitException("only a view controller can be presented");
    uikit::present(&objc::self<UIViewController>(obj), presented, animated, completion);
}
void dismissViewController(id obj, SEL, bool animated, id completion) {
    uikit::dismiss(&objc::self<UIViewController>(obj), animated, completion);
}
ObjectRef presentedViewController(id obj, SEL) {
    return uikit::presentedViewController(&objc::self<UIViewController>(obj));
}
ObjectRef presentingViewController(id obj, SEL) {
    return uikit::presentingViewController(&objc::self<UIViewController>(obj));
}

// Unset, the style is the system's default: automatic from iOS 13, full screen before.
long modalPresentationStyle(id obj, SEL) {
    // A style that was set, zero included, is returned as set.
    if (auto style = objc::self<UIViewController>(obj).modalPresentationStyle) return *style;
    return platform::Device::shared().systemAtLeast(13) ? uikit::kModalAutomatic : uikit::kModalFullScreen;
}
void setModalPresentationStyle(id obj, SEL, long style) {
    objc::self<UIViewController>(obj).modalPresentationStyle = style;
}
ObjectRef popoverPresentationController(id, SEL) { return nullptr; }

ObjectRef navigationItem(id obj, SEL) {
    auto& vc = objc::self<UIViewController>(obj);
    // Made on first read with this controller passed to it, then the same item is returned.
    if (!vc.navigationItem) vc.navigationItem = UINavigationItem::make(&vc);
    return vc.navigationItem;
}

ObjectRef navigationController(id obj, SEL) {
    // The walk starts at the parent, so a navigation controller finds the nearest enclosing one
    // and never itself.
    for (auto vc = objc::self<UIViewController>(obj).parent.lock(); vc; vc = vc->parent.lock())
        if (objc::as<UINavigationController>(vc.get())) return vc;
    return nullptr;
}

objc::ClassRegistration viewControllerClass("NSObject", [] {
    // All four appearance selectors share one empty implementation.
    objc::ClassBuilder("UIViewController", "NSObject")
        .instances<UIViewController>()
        .method("view", &view)
        .method("setView:", &setView)
        .method("isViewLoaded", &isViewLoaded)
        .method("loadView", &loadView)
        .method("viewDidLoad", &viewDidLoad)
        .method("viewWillAppear:", &appearance)
        .method("viewDidAppear:", &appearance)
        .method("viewWillDisappear:", &appearance)
        .method("viewDidDisappear:", &appearance)
        .method("title", &title)
        .method("setTitle:", &setTitle)
        .method("parentViewController", &parentViewController)
        .method("childViewControllers", &childViewControllers)
        .method("addChildViewController:", &addChildViewController)
        .method("removeFromParentViewController", &removeFromParentViewController)
        .method("willMoveToParentViewController:", &moveToParent)
        .method("didMoveToParentViewController:", &moveToParent)
        .method("presentViewController:animated:completion:", &presentViewController)
        .method("dismissViewControllerAnimated:completion:", &dismissViewController)
        .method("presentedViewController", &presentedViewController)
        .method("presentingViewController", &presentingViewController)
        .method("modalPresentationStyle", &modalPresentationStyle)
        .method("setModalPresentationStyle:", &setModalPresentationStyle)
        .method("popoverPresentationController", &popoverPresentationController)
        .method("navigationItem", &navigationItem)
        .method("navigationController", &navigationController)
        .build();
});

}  // namespace
