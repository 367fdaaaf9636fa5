#pragma once

#include "UIView.h"

// A view whose content is larger than itself: the content offset is the
// origin of its bounds, so its subviews move as it scrolls.
struct UIScrollView : UIView {
    CGSize contentSize{};
    bool showsVerticalScrollIndicator = true;
    bool alwaysBounceVertical = false;

    static Class cls();
    CGPoint contentOffset() const { return bounds().origin; }
    // Moves the content; subviews are laid out again for what is now in view.
    void setContentOffset(CGPoint offset);
    // The offset at the far end of the content (never below zero).
    CGFloat maximumOffsetY() const;
};
