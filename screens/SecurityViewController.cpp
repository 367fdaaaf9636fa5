/*
 * Defines the SecurityViewController class at run time: a cover whose view is blurred, or black
 * when transparency is reduced, with a single button as wide as the view across its middle.
 * Tapping the button calls displayAuth, which asks for biometric authentication. Once that
 * succeeds, the cover is removed by dismissing whatever it presented and hiding its window. The
 * runtime entries forward to the C++ methods on the instance struct.
 */
#include "SecurityViewController.h"

#include <memory>

#include "BiometricIDAuth.h"
#include "common/PlatformAccess.h"
#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIAccessibility.h"

namespace {

objc::ObjectRef colour(SEL name) { return objc::send<objc::ObjectRef>(objc_getClass("UIColor"), name); }

void activate(objc::ObjectRef constraint) { objc::send(constraint, SEL_("setActive:"), true); }

}  // namespace

Class SecurityViewController::cls() { return objc::namedClass<"SecurityViewController">(); }

// Made on first request and kept in privacyButton_, so later calls return the same button. The
// instance itself is the action's target, so displayAuth runs on it.
UIButton* SecurityViewController::privacyButton() {
    if (privacyButton_) return privacyButton_.get();
    auto button = vorl::newObject<UIButton>("UIButton");
    objc::ObjectRef label = objc::send<objc::ObjectRef>(button, SEL_("titleLabel"));
    objc::send(label, SEL_("setAdjustsFontSizeToFitWidth:"), true);
    objc::send(label, SEL_("setTextAlignment:"), 1L);
    objc::send(button, SEL_("setTitle:forState:"), objc::str("Authenticate"), 0UL);
    objc::send(label, SEL_("setNumberOfLines:"), 0L);
    objc::send(button, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
    objc::send(button, SEL_("addTarget:action:forControlEvents:"), static_cast<id>(this), SEL_("displayAuth"), 64UL);
    privacyButton_ = button;
    return privacyButton_.get();
}

void SecurityViewController::createBlur() {
    id root = view.get();
    // With reduced transparency, a plain black background replaces the blur and no effect view is
    // added.
    if (UIAccessibilityIsReduceTransparencyEnabled()) {
        objc::send(root, SEL_("setBackgroundColor:"), colour(SEL_("blackColor")));
        return;
    }
    objc::send(root, SEL_("setBackgroundColor:"), colour(SEL_("clearColor")));
    objc::send(root, SEL_("setOpaque:"), false);
    objc::ObjectRef effect = objc::send<objc::ObjectRef>(objc_getClass("UIBlurEffect"), SEL_("effectWithStyle:"), 2L);
    objc::ObjectRef blur = vorl::newObject("UIVisualEffectView", SEL_("initWithEffect:"), effect);
    // The effect view takes the root view's bounds as they are at this point.
    objc::send(blur, SEL_("setFrame:"), objc::send<CGRect>(root, SEL_("bounds")));
    objc::send(blur, SEL_("setAutoresizingMask:"), 18UL);
    objc::send(root, SEL_("addSubview:"), blur);
}

void SecurityViewController::viewDidLoad() {
    createBlur();
    id root = view.get();
    UIButton* button = privacyButton();
    // The button joins the view hierarchy before its constraints to the root view are activated,
    // because those constraints need a shared ancestor.
    objc::send(root, SEL_("addSubview:"), static_cast<id>(button));
    double height = objc::send<CGRect>(root, SEL_("bounds")).size.height;
    activate(objc::send<objc::ObjectRef>(vorl::ask(button, SEL_("centerYAnchor")), SEL_("constraintEqualToAnchor:"),
                                         vorl::ask(root, SEL_("centerYAnchor"))));
    activate(objc::send<objc::ObjectRef>(vorl::ask(button, SEL_("centerXAnchor")), SEL_("constraintEqualToAnchor:"),
                                         vorl::ask(root, SEL_("centerXAnchor"))));
    activate(objc::send<objc::ObjectRef>(vorl::ask(button, SEL_("widthAnchor")), SEL_("constraintEqualToAnchor:"),
                                         vorl::ask(root, SEL_("widthAnchor"))));
    // A number taken now: the button keeps this height when the view is resized later.
    activate(objc::send<objc::ObjectRef>(vorl::ask(button, SEL_("heightAnchor")), SEL_("constraintEqualToConstant:"),
                                         kButtonHeightFactor * height));
}

void SecurityViewController::removeCover(bool animated) {
    // The cover goes with whatever was presented over it, then the window it
    // stands in: the app's own window is key again.
    objc::ObjectRef window = objc::send<objc::ObjectRef>(view.get(), SEL_("window"));
    // The window is read before dismissing and held by the block, so it can still be hidden after
    // the cover leaves its presenter.
    objc::ObjectRef hideWindow = objc::makeBlock<void()>([window] { objc::send(window, SEL_("setHidden:"), true); });
    objc::ObjectRef presenter = objc::send<objc::ObjectRef>(this, SEL_("presentingViewController"));
    // Without a presenter there is nothing to dismiss, and the window is hidden at once without
    // animation.
    if (presenter)
        objc::send(presenter, SEL_("dismissViewControllerAnimated:completion:"), animated, hideWindow);
    else
        objc::callBlock<void>(hideWindow.get());
}

void SecurityViewController::displayAuth() {
    // Below system 11 the cover goes away without asking for authentication.
    if (!platform::systemVersionAtLeast(11, 0, 0)) {
        removeCover(false);
        return;
    }
    authenticateUser();
}

void SecurityViewController::authenticateUser() {
    auto auth = std::make_shared<BiometricIDAuth>();
    // A weak reference: a cover that is gone by the time the answer comes is left alone.
    objc::WeakRef<SecurityViewController> cover(this);
    auth->authenticateUser([cover](std::optional<std::string> message) {
        // A failure leaves the cover with its button; the message is shown nowhere.
        if (message) return;
        if (auto shown = cover.lock()) shown->removeCover(true);
    });
}

namespace {

void SecurityViewController_viewDidLoad(id self, SEL cmd) {
    using Fn = void (*)(id, SEL);
    // The platform's own viewDidLoad first, as it stands now (a hook on it included).
    auto super = reinterpret_cast<Fn>(objc::detail::superImp(class_getSuperclass(SecurityViewController::cls()), self,
                                                             cmd, objc::ImpTraits<Fn>::signature()));
    super(self, cmd);
    // The C++ setup runs only after the superclass's viewDidLoad has finished.
    objc::self<SecurityViewController>(self).viewDidLoad();
}
void SecurityViewController_displayAuth(id self, SEL) { objc::self<SecurityViewController>(self).displayAuth(); }
objc::ObjectRef SecurityViewController_privacyButton(id self, SEL) {
    return objc::self<SecurityViewController>(self).privacyButton();
}
void SecurityViewController_setPrivacyButton(id self, SEL, id button) {
    objc::self<SecurityViewController>(self).setPrivacyButton(objc::cast<UIButton>(button));
}

}  // namespace

// Registers the class as a UIViewController subclass whose instances carry the
// SecurityViewController struct, with the four methods above.
void vorl::defineSecurityViewController() {
    objc::ClassBuilder("SecurityViewController", "UIViewController")
        .instances<SecurityViewController>()
        .method("viewDidLoad", &SecurityViewController_viewDidLoad)
        .method("displayAuth", &SecurityViewController_displayAuth)
        .method("privacyButton", &SecurityViewController_privacyButton)
        .method("setPrivacyButton:", &SecurityViewController_setPrivacyButton)
        .build();
}
