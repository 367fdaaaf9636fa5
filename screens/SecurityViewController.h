#pragma once

// The app lock's cover: a full-screen view, blurred (black when the user has
// reduced transparency), with one large "Authenticate" button. It asks the
// device owner to authenticate and dismisses itself when they do; below
// iOS 11 it dismisses itself at once, without asking. Nothing keeps a cover
// but its presentation, in a window of its own that goes when the cover does.

#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIViewController.h"

struct SecurityViewController : UIViewController {
    static constexpr double kButtonHeightFactor = 0.66;

    static Class cls();

    // Made on first access and kept for the controller's life.
    virtual UIButton* privacyButton();
    virtual void setPrivacyButton(UIButton* button) { privacyButton_ = button; }
    // Asks the owner, or below iOS 11 removes the cover. Also the button's action.
    virtual void displayAuth();
    // The blur view over what lies beneath, or a black background.
    virtual void createBlur();
    // One attempt; on success the cover, if it still exists, is dismissed with animation.
    virtual void authenticateUser();

    // Blur, then the button centred, as wide as the view and 0.66 of its height at load.
    void viewDidLoad();
    // Dismisses the cover (with what lies over it) and hides its window.
    void removeCover(bool animated);

private:
    objc::Ref<UIButton> privacyButton_;
};

namespace vorl {
// Defines the runtime class "SecurityViewController"; run once by the library's load-time entry.
void defineSecurityViewController();
}  // namespace vorl
