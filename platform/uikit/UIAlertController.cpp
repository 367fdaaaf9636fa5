/*
 * Implements alerts and action sheets on top of UIViewController: a class factory fills the title,
 * message and style, and actions collect in the order added. Presentation uses label and
 * presentationProblem to name the controller and to refuse an unanchored action sheet on the pad.
 * The popover controller is made lazily and only on the pad idiom. A tap dismisses the alert and
 * runs the handler in the dismissal's completion.
 */
#include "UIAlertController.h"

#include "Presentation.h"
#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UIAlertController::cls() { return objc::namedClass<"UIAlertController">(); }

UIPopoverPresentationController* UIAlertController::popover() {
    // It is made once and returned on every later call; on the phone nothing is ever stored, so
    // the answer stays nil.
    if (!popover_ && platform::Device::shared().idiom == platform::Device::Idiom::Pad)
        popover_ = UIPopoverPresentationController::make();
    return popover_.get();
}

std::string UIAlertController::label() const {
    // Every style other than action sheet is described as an alert.
    std::string kind = preferredStyle == uikit::kAlertStyleActionSheet ? "action sheet" : "alert";
    // Named by its title, else by its message.
    const std::optional<std::string>& name = alertTitle && !alertTitle->empty() ? alertTitle : message;
    // An empty title falls back to the message: title "" with message "Oops" gives alert "Oops",
    // and with neither the label is just the kind.
    return name ? kind + " \"" + *name + "\"" : kind;
}

std::string UIAlertController::presentationProblem() {
    // An empty string means no problem; alerts never have one.
    if (preferredStyle != uikit::kAlertStyleActionSheet) return {};
    UIPopoverPresentationController* anchor = popover();
    // No popover means the phone idiom, where a sheet needs no anchor.
    if (!anchor || anchor->hasAnchor()) return {};
    return "The " + label() +
           " is shown as a popover on this device and needs its location: set its "
           "popoverPresentationController's sourceView and sourceRect, or its barButtonItem, before presenting it";
}

namespace uikit {

void tapAlertAction(UIAlertController* alert, UIAlertAction* action) {
    if (!alert || !action || !action->enabled) return;
    // The block captures this retained reference, so the action stays alive until the dismissal's
    // completion runs.
    objc::Ref<UIAlertAction> tapped(action);
    ObjectRef then = objc::makeBlock<void()>(
        [tapped] { objc::callBlock<void>(tapped->handler.get(), static_cast<id>(tapped.get())); });
    // The handler therefore runs on a later turn of the main queue, after the alert has left the
    // screen.
    dismiss(alert, true, then.get());
}

}  // namespace uikit

namespace {

ObjectRef alertControllerWithTitle(id cls, SEL, id title, id message, long style) {
    ObjectRef alert = objc::send<ObjectRef>(cls, SEL_("new"));
    auto& a = objc::self<UIAlertController>(alert.get());
    if (title) a.alertTitle = objc::textOf(title);
    if (message) a.message = objc::textOf(message);
    a.preferredStyle = style;
    return alert;
}

ObjectRef title(id obj, SEL) { return objc::self<UIAlertController>(obj).alertTitle ? objc::str(*objc::self<UIAlertController>(obj).alertTitle) : nullptr; }
void setTitle(id obj, SEL, id title) {
    if (title)
        objc::self<UIAlertController>(obj).alertTitle = objc::textOf(title);
    else
        objc::self<UIAlertController>(obj).alertTitle.reset();
}
ObjectRef message(id obj, SEL) { return objc::self<UIAlertController>(obj).message ? objc::str(*objc::self<UIAlertController>(obj).message) : nullptr; }
void setMessage(id obj, SEL, id message) {
    if (message)
        objc::self<UIAlertController>(obj).message = objc::textOf(message);
    else
        objc::self<UIAlertController>(obj).message.reset();
}
long preferredStyle(id obj, SEL) { return objc::self<UIAlertController>(obj).preferredStyle; }
void addAction(id obj, SEL, id action) {
    auto* a = objc::as<UIAlertAction>(action);
    // An argument that is not an alert action is rejected with std::invalid_argument rather than
    // stored.
    if (!a) throw std::invalid_argument("addAction: takes a UIAlertAction");
    objc::self<UIAlertController>(obj).actions.emplace_back(a);
}
ObjectRef actions(id obj, SEL) {
    // The actions are copied into a fresh vector, so actions added later do not show up in an
    // array already returned.
    return NSArray::make(std::vector<ObjectRef>(objc::self<UIAlertController>(obj).actions.begin(), objc::self<UIAlertController>(obj).actions.end()));
}
ObjectRef popoverPresentationController(id obj, SEL) { return objc::self<UIAlertController>(obj).popover(); }
// Alerts float over the presenter; on the pad an action sheet is a popover.
long modalPresentationStyle(id obj, SEL) {
    // Popover only when a popover exists (the pad) and the style is action sheet; every other case
    // reports custom.
    return objc::self<UIAlertController>(obj).popover() && objc::self<UIAlertController>(obj).preferredStyle == uikit::kAlertStyleActionSheet ? uikit::kModalPopover
                                                                                            : uikit::kModalCustom;
}
// Setting a style is ignored, so the getter above always decides.
void setModalPresentationStyle(id, SEL, long) {}

objc::ClassRegistration alertControllerClass("UIViewController", [] {
    objc::ClassBuilder("UIAlertController", "UIViewController")
        .instances<UIAlertController>()
        .classMethod("alertControllerWithTitle:message:preferredStyle:", &alertControllerWithTitle)
        .method("title", &title)
        .method("setTitle:", &setTitle)
        .method("message", &message)
        .method("setMessage:", &setMessage)
        .method("preferredStyle", &preferredStyle)
        .method("addAction:", &addAction)
        .method("actions", &actions)
        .method("popoverPresentationController", &popoverPresentationController)
        .method("modalPresentationStyle", &modalPresentationStyle)
        .method("setModalPresentationStyle:", &setModalPresentationStyle)
        .build();
});

}  // namespace
