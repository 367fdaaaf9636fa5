/*
 * Turns an autoresizing mask into, per axis, the fractions of a superview size change that move a
 * view's start and that resize it, weighted by the current margins and size.
 */
#include "Autoresizing.h"

#include <cmath>

namespace uikit {

namespace {

AxisResizing axisResizing(double start, double size, double superSize, bool flexStart, bool flexSize, bool flexEnd) {
    double end = superSize - start - size;
    double parts[3] = {flexStart ? start : 0, flexSize ? size : 0, flexEnd ? end : 0};
    // Example: in a 100-wide superview, a view at x 10 and width 80 has an end margin of 10. With
    // both margins flexible, total is 20, the start share is 0.5 and the size share is 0, so
    // growing by 20 moves the view by 10. With nothing flexible, both shares are 0.
    int flexible = int(flexStart) + int(flexSize) + int(flexEnd);
    double total = parts[0] + parts[1] + parts[2];
    auto share = [&](bool flex, double part) {
        if (!flex) return 0.0;
        return std::fabs(total) > 1e-9 ? part / total : 1.0 / flexible;
    };
    return {share(flexStart, parts[0]), share(flexSize, parts[1])};
}

}  // namespace

Autoresizing autoresizing(unsigned long mask, CGRect frame, CGSize superSize) {
    return {axisResizing(frame.origin.x, frame.size.width, superSize.width, mask & kFlexibleLeftMargin,
                         mask & kFlexibleWidth, mask & kFlexibleRightMargin),
            axisResizing(frame.origin.y, frame.size.height, superSize.height, mask & kFlexibleTopMargin,
                         mask & kFlexibleHeight, mask & kFlexibleBottomMargin)};
}

}  // namespace uikit
