#pragma once

// Alerts and action sheets. On the pad idiom an alert controller has a popover
// presentation controller, and an action sheet presented without an anchor for
// it is refused (UIKitException); on the phone it has none.

#include <optional>
#include <string>
#include <vector>

#include "UIAlertAction.h"
#include "UIPopoverPresentationController.h"
#include "UIViewController.h"

namespace uikit {
enum AlertControllerStyle : long { kAlertStyleActionSheet = 0, kAlertStyleAlert = 1 };
}

struct UIAlertController : UIViewController {
    std::optional<std::string> alertTitle;
    std::optional<std::string> message;
    long preferredStyle = uikit::kAlertStyleAlert;
    std::vector<objc::Ref<UIAlertAction>> actions;  // in the order added

    static Class cls();
    // Its popover presentation controller: made on first use on the pad idiom, nil on the phone.
    UIPopoverPresentationController* popover();
    std::string label() const override;
    std::string presentationProblem() override;

private:
    objc::Ref<UIPopoverPresentationController> popover_;
};

namespace uikit {
// The user taps `action` of `alert`: the alert is dismissed, and once it is
// gone the action's handler runs with the action. A disabled action does nothing.
void tapAlertAction(UIAlertController* alert, UIAlertAction* action);
}  // namespace uikit
