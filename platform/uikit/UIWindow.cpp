/*
 * Keeps the one application object and its drawing-ordered list of on-screen windows, which
 * UIWindow's runtime methods go through. makeKeyAndVisible and setHidden: call show or hide on the
 * shared application, and these update the list and the key window. A window shown for the first
 * time also sends appearance to its root controller. The application is made on first use; reset
 * empties it but does not destroy it.
 */
#include "UIWindow.h"

#include <algorithm>

using objc::ObjectRef;

Class UIWindow::cls() { return objc::namedClass<"UIWindow">(); }
Class UIApplication::cls() { return objc::namedClass<"UIApplication">(); }

namespace {
objc::Ref<UIApplication>& sharedApplication() {
    // The holder is heap-allocated and never deleted, so its destructor never runs during static
    // teardown.
    static auto* app = new objc::Ref<UIApplication>;
    return *app;
}
}  // namespace

UIApplication& UIApplication::shared() {
    auto& app = sharedApplication();
    if (!app) app = objc::make<UIApplication>(cls());
    return *app;
}

void UIApplication::reset() {
    // Acts only when the application already exists; reset never creates it.
    if (auto& app = sharedApplication()) {
        // The key window is added to the moved-out list so its root is cleared even when it is not
        // among the listed windows.
        auto windows = std::move(app->windows);
        // A moved-from vector is valid but unspecified, so it is cleared explicitly.
        app->windows.clear();
        if (app->keyWindow) windows.push_back(app->keyWindow);
        app->keyWindow = nullptr;
        for (auto& window : windows) window->setRoot(nullptr);
    }
}

void UIApplication::show(UIWindow* window, bool makeKey) {
    objc::Ref<UIWindow> held(window);
    window->setHidden(false);
    // Showing a window that is already listed keeps its place and sends no appearance again; only
    // the makeKey part can still take effect.
    bool newlyShown = std::find(windows.begin(), windows.end(), held) == windows.end();
    if (newlyShown) {
        // upper_bound puts the window after every listed window of the same or a lower level. With
        // levels [0, 0, 1000], a new window at level 0 goes in at index 2: above both normal
        // windows and below the status-bar one. This relies on the list being ordered by level.
        auto above =
            std::upper_bound(windows.begin(), windows.end(), window->windowLevel,
                             [](double level, const objc::Ref<UIWindow>& w) { return level < w->windowLevel; });
        windows.insert(above, held);
    }
    if (makeKey) keyWindow = held;
    if (newlyShown) uikit::appear(window->rootViewController.get(), false);
}

void UIApplication::hide(UIWindow* window) {
    // Hiding a window that is not listed still marks it hidden; the erase then removes nothing.
    window->setHidden(true);
    objc::Ref<UIWindow> held(window);
    std::erase(windows, held);
    // The last entry is the top-most window still drawn; when no window is left, there is no key
    // window.
    if (keyWindow == held) keyWindow = windows.empty() ? nullptr : windows.back();
}

void UIWindow::setRoot(UIViewController* vc) {
    // Only the old root's view is detached, and only if it was loaded; no disappearance is sent
    // here.
    if (rootViewController && rootViewController->view) rootViewController->view->removeFromSuperview();
    rootViewController = vc;
    // loadedView loads the new root's view first when needed, and with it viewDidLoad.
    if (vc) addSubview(vc->loadedView());
}

namespace {

ObjectRef rootViewController(id obj, SEL) { return objc::self<UIWindow>(obj).rootViewController; }
void setRootViewController(id obj, SEL, id vc) { objc::self<UIWindow>(obj).setRoot(objc::as<UIViewController>(vc)); }
double windowLevel(id obj, SEL) { return objc::self<UIWindow>(obj).windowLevel; }
void setWindowLevel(id obj, SEL, double level) { objc::self<UIWindow>(obj).windowLevel = level; }
// A pointer comparison, so this is false whenever there is no key window.
bool isKeyWindow(id obj, SEL) { return UIApplication::shared().keyWindow.get() == obj; }

void makeKeyAndVisible(id obj, SEL) { UIApplication::shared().show(&objc::self<UIWindow>(obj), true); }

void setHidden(id obj, SEL, bool hidden) {
    auto& window = objc::self<UIWindow>(obj);
    if (hidden)
        UIApplication::shared().hide(&window);
    else
        UIApplication::shared().show(&window, false);
}

ObjectRef sharedApplicationMethod(id, SEL) { return &UIApplication::shared(); }
ObjectRef keyWindow(id obj, SEL) { return objc::self<UIApplication>(obj).keyWindow; }

objc::ClassRegistration windowClass("UIView", [] {
    objc::ClassBuilder("UIWindow", "UIView")
        .instances<UIWindow>()
        .method("rootViewController", &rootViewController)
        .method("setRootViewController:", &setRootViewController)
        .method("windowLevel", &windowLevel)
        .method("setWindowLevel:", &setWindowLevel)
        .method("isKeyWindow", &isKeyWindow)
        .method("makeKeyAndVisible", &makeKeyAndVisible)
        .method("setHidden:", &setHidden)
        .build();
});

objc::ClassRegistration applicationClass("NSObject", [] {
    objc::ClassBuilder("UIApplication", "NSObject")
        .instances<UIApplication>()
        .classMethod("sharedApplication", &sharedApplicationMethod)
        .method("keyWindow", &keyWindow)
        .build();
});

}  // namespace
