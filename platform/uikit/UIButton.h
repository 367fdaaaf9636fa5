#pragma once

#include <map>
#include <string>

#include "UIColor.h"
#include "UIControl.h"
#include "UILabel.h"

enum UIButtonType : long {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
};

// A control showing a title per state in its title label. The title label is
// made on first use, as on a device, in the system font at 15 points; the
// button's intrinsic size is the label's plus the platform's content padding
// of 6 above and below.
struct UIButton : UIControl {
    static constexpr double kVerticalPadding = 6;
    static constexpr double kTitleFontSize = 15;

    long buttonType = UIButtonTypeCustom;
    std::map<unsigned long, std::string> titles;  // by control state
    std::map<unsigned long, objc::Ref<UIColor>> titleColors;

    static Class cls();
    static objc::Ref<UIButton> make(long type);
    UILabel* titleLabel();
    UILabel* existingTitleLabel() const { return titleLabel_.get(); }
    // The title or colour for `state`, else the normal state's, as on a device.
    const std::string* titleFor(unsigned long state) const;
    objc::Ref<UIColor> titleColorFor(unsigned long state) const;
    // Shows the current state's title and colour in the title label.
    void updateTitleLabel();
    // The user taps the button: touch down, then touch up inside. A disabled
    // button sends nothing.
    void userTap();

private:
    objc::Ref<UILabel> titleLabel_;
};
