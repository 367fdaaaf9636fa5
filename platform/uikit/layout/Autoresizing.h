#pragma once

// The autoresizing rule: how a view that translates its autoresizing mask
// follows a change of its superview's size. UIView applies it when its frame
// changes; the layout engine states it as constraints.

#include "platform/runtime/Geometry.h"

namespace uikit {

// Autoresizing mask bits, with the platform's values.
enum AutoresizingMask : unsigned long {
    kFlexibleLeftMargin = 1,
    kFlexibleWidth = 2,
    kFlexibleRightMargin = 4,
    kFlexibleTopMargin = 8,
    kFlexibleHeight = 16,
    kFlexibleBottomMargin = 32,
};

// Along one axis, the parts marked flexible (margin before, size, margin
// after) share any change of the superview's size in proportion to their
// current sizes, or equally when those are all zero.
struct AxisResizing {
    double startShare = 0;  // the part of the change that moves the view's start
    double sizeShare = 0;   // the part that resizes it
};

struct Autoresizing {
    AxisResizing x, y;
};

// The shares for a view at `frame` in a superview of `superSize`.
Autoresizing autoresizing(unsigned long mask, CGRect frame, CGSize superSize);

}  // namespace uikit
