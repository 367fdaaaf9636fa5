#include "AppWindow.h"

namespace host {

namespace {
objc::WeakRef<UIWindow>& stored() {
    static auto* window = new objc::WeakRef<UIWindow>;
    return *window;
}
}  // namespace

UIWindow* appWindow() {
    // The application keeps a window while it is on screen; one it has let go of is not the app's any more.
    if (objc::Ref<UIWindow> window = stored().lock(); window && !window->isHidden()) return window.get();
    // A window made without the app's launch (tests): the bottom one, where an app's own window lies.
    auto& windows = UIApplication::shared().windows;
    return windows.empty() ? nullptr : windows.front().get();
}

void setAppWindow(UIWindow* window) { stored() = objc::WeakRef<UIWindow>(window); }

}  // namespace host
