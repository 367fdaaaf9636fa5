#pragma once

#include "UIColor.h"
#include "UIView.h"

// Activity indicator styles, with the platform's values. Medium and large
// exist from system 13.0; older systems know only the first three, and here
// keep a newer value as given, sized as its older counterpart (medium as
// white, large as white-large), so a screen that guards them does not crash.
enum UIActivityIndicatorViewStyle : long {
    UIActivityIndicatorViewStyleWhiteLarge = 0,
    UIActivityIndicatorViewStyleWhite = 1,
    UIActivityIndicatorViewStyleGray = 2,
    UIActivityIndicatorViewStyleMedium = 100,
    UIActivityIndicatorViewStyleLarge = 101,
};

// A spinner: turning while animating and, by default, hidden when stopped.
struct UIActivityIndicatorView : UIView {
    long style = UIActivityIndicatorViewStyleWhite;
    bool animating = false;
    bool hidesWhenStopped = true;
    objc::Ref<UIColor> color;  // nil: the style's colour

    UIActivityIndicatorView() { setHidden(true); }
    static Class cls();
    // The platform's default style for a spinner made from a frame: medium from
    // system 13.0, white before.
    static long defaultStyle();
    // 37 points square for the large styles, 20 for the others.
    static CGSize sizeFor(long style);
    objc::Ref<UIColor> effectiveColor() const;
    void startAnimating();
    void stopAnimating();
};
