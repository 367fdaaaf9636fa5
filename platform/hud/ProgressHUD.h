#pragma once

// A progress indicator shown over a view: a panel with a spinner, a round
// progress view or a custom view, a label and a button that appears only once
// an action is attached to it. Hidden, it removes itself from its view. Every
// visible change is written to the transcript once per turn of the main queue
// ("screen: HUD ..."); main thread only.

#include <string>

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

namespace hud {
enum Mode : long { kModeSpinner = 0, kModeDeterminate = 1, kModeCustomView = 2 };
}

struct ProgressHUD : UIView {
    long mode = hud::kModeSpinner;
    float progress = 0;  // 0 to 1, shown in the determinate mode
    std::string labelText;
    std::string buttonTitle;
    CGSize minSize{};
    objc::Ref<UIColor> panelColor;
    objc::Ref<UIColor> contentColor;
    objc::Ref<UIView> customView;
    bool hiddenForGood = false;

    static Class cls();
    // Over `view`; nil for a nil view.
    static objc::Ref<ProgressHUD> show(UIView* view);
    bool buttonShown() const { return buttonAction_ != nullptr; }
    // One line for people; `withProgress` adds the percentage.
    std::string describe(bool withProgress) const;
    void setButtonAction(id target, SEL action);
    // Touch up inside the button: its action, sent to its target with the indicator.
    void pressButton();
    void hide();
    // The indicator changed: its line goes to the transcript at the end of this turn.
    void changed();

private:
    // Kept while the indicator is shown, so its button works as long as it is
    // on screen; let go when it hides.
    objc::ObjectRef buttonTarget_;
    SEL buttonAction_ = nullptr;
    std::string lastLine_;
    bool linePending_ = false;
};
