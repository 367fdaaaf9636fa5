/*
 * Two free functions do the walk: the one without an argument fetches the key window's root and
 * hands it to the recursive one, which goes down one container or presentation per call. The
 * runtime class "TopVC" only adds a message entry: its getTopVC method recovers the C++ object
 * from the receiver and calls the virtual getTopVC, which starts a fresh walk.
 */
#include "TopVC.h"

#include "HookInstaller.h"

namespace vorl {

objc::ObjectRef topViewController(id controller) {
    if (!controller) return nullptr;
    // A navigation controller with no visible controller ends the walk with nil. A tab bar
    // controller with no selection instead falls through to the check for a controller it presents
    // itself.
    if (isKindOf(controller, "UINavigationController")) {
        objc::ObjectRef visible = objc::send<objc::ObjectRef>(controller, SEL_("visibleViewController"));
        return visible ? topViewController(visible) : nullptr;
    }
    if (isKindOf(controller, "UITabBarController")) {
        if (objc::ObjectRef selected = objc::send<objc::ObjectRef>(controller, SEL_("selectedViewController")))
            return topViewController(selected);
    }
    if (objc::ObjectRef presented = objc::send<objc::ObjectRef>(controller, SEL_("presentedViewController")))
        return topViewController(presented);
    return controller;
}

objc::ObjectRef topViewController() {
    // The application and the window are passed on without a nil check; a missing root is caught
    // by the first test of the walk.
    objc::ObjectRef app = objc::send<objc::ObjectRef>(objc_getClass("UIApplication"), SEL_("sharedApplication"));
    objc::ObjectRef window = objc::send<objc::ObjectRef>(app, SEL_("keyWindow"));
    return topViewController(objc::send<objc::ObjectRef>(window, SEL_("rootViewController")));
}

}  // namespace vorl

Class TopVC::cls() { return objc::namedClass<"TopVC">(); }

objc::Ref<TopVC> TopVC::make() { return objc::make<TopVC>(cls()); }

objc::ObjectRef TopVC::getTopVC() { return vorl::topViewController(); }

namespace {

objc::ObjectRef TopVC_init(id self, SEL) { return self; }
objc::ObjectRef TopVC_getTopVC(id self, SEL) { return objc::self<TopVC>(self).getTopVC(); }

}  // namespace

void vorl::defineTopVC() {
    objc::ClassBuilder("TopVC", "NSObject")
        .instances<TopVC>()
        .method("init", &TopVC_init)
        .method("getTopVC", &TopVC_getTopVC)
        .build();
}
