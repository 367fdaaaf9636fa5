#pragma once

// A view showing text: words wrap at its width, text that needs more lines
// than it has ends in "…", and it may shrink its font to fit its width.

#include <string>
#include <vector>

#include "UIColor.h"
#include "UIFont.h"
#include "UIView.h"

enum NSTextAlignment : long {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentCenter = 1,
    NSTextAlignmentRight = 2,
    NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4,
};

struct UILabel : UIView {
    std::string text;
    objc::Ref<UIFont> font;        // nil: the default, the system font at 17 points
    objc::Ref<UIColor> textColor;  // nil: the system's label colour
    long textAlignment = NSTextAlignmentNatural;
    long numberOfLines = 1;  // 0: as many as the text needs
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0;  // 0: never smaller than the font
    double preferredMaxLayoutWidth = 0;

    static Class cls();
    static objc::Ref<UILabel> make(const std::string& text = {});

    objc::Ref<UIFont> effectiveFont() const;
    objc::Ref<UIColor> effectiveTextColor() const;
    // The size the text needs with lines no wider than `width` (0: unbounded),
    // rounded up to whole screen pixels.
    CGSize fittingSize(double width) const;

    // What the label shows in its bounds now.
    struct Line {
        std::string text;
        double x;  // from the label's left edge, after alignment
    };
    struct Rendering {
        std::vector<Line> lines;
        double pointSize = 0;      // after any shrinking to fit
        objc::Ref<UIColor> color;  // resolved against the label's traits
    };
    Rendering rendering() const;
};
