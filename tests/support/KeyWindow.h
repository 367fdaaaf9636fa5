#pragma once

// Screens on a key window, as the host shows them.

#include <string>

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIWindow.h"

// A new key window showing `root`.
inline objc::Ref<UIWindow> showInKeyWindow(id root) {
    auto window = objc::make<UIWindow>(UIWindow::cls());
    objc::send(window, SEL_("setRootViewController:"), root);
    objc::send(window, SEL_("makeKeyAndVisible"));
    return window;
}

// A plain screen titled `title`.
inline objc::ObjectRef plainScreen(const std::string& title) {
    objc::ObjectRef screen = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(screen, SEL_("setTitle:"), objc::str(title));
    return screen;
}
