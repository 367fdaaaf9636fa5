#include "UIWindow.h"

using objc::ObjectRef;

Class UIWindow::cls() {
    static constinit objc::ClassHandle c{"UIWindow"};
    return c;
}
Class UIApplication::cls() {
    static constinit objc::ClassHandle c{"UIApplication"};
    return c;
}

namespace {
objc::Ref<UIApplication>& sharedApplication() {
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
    if (auto& app = sharedApplication()) {
        if (app->keyWindow) app->keyWindow->setRoot(nullptr);
        app->keyWindow = nullptr;
    }
}

void UIWindow::setRoot(UIViewController* vc) {
    if (rootViewController && rootViewController->view) rootViewController->view->removeFromSuperview();
    rootViewController = vc;
    if (vc) addSubview(vc->loadedView());
}

namespace {

ObjectRef rootViewController(id obj, SEL) { return objc::self<UIWindow>(obj).rootViewController; }
void setRootViewController(id obj, SEL, id vc) { objc::self<UIWindow>(obj).setRoot(objc::as<UIViewController>(vc)); }

void makeKeyAndVisible(id obj, SEL) {
    auto& app = UIApplication::shared();
    if (app.keyWindow.get() == obj) return;
    app.keyWindow = &objc::self<UIWindow>(obj);
    uikit::appear(objc::self<UIWindow>(obj).rootViewController.get(), false);
}

ObjectRef sharedApplicationMethod(id, SEL) { return &UIApplication::shared(); }
ObjectRef keyWindow(id obj, SEL) { return objc::self<UIApplication>(obj).keyWindow; }

objc::ClassRegistration windowClass("UIView", [] {
    objc::ClassBuilder("UIWindow", "UIView")
        .instances<UIWindow>()
        .method("rootViewController", &rootViewController)
        .method("setRootViewController:", &setRootViewController)
        .method("makeKeyAndVisible", &makeKeyAndVisible)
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
