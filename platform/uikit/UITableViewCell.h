#pragma once

#include <string>

#include "UILabel.h"
#include "UIView.h"
#include "platform/uikit/layout/FittingInputs.h"

namespace uikit {
// Cell styles, accessory types and selection styles, with the platform's values.
enum CellStyle : long { kCellStyleDefault = 0, kCellStyleValue1 = 1, kCellStyleValue2 = 2, kCellStyleSubtitle = 3 };
enum CellAccessory : long {
    kAccessoryNone = 0,
    kAccessoryDisclosureIndicator = 1,
    kAccessoryDetailDisclosureButton = 2,
    kAccessoryCheckmark = 3,
    kAccessoryDetailButton = 4,
};
enum CellSelectionStyle : long { kSelectionNone = 0, kSelectionBlue = 1, kSelectionGray = 2, kSelectionDefault = 3 };
// The room an accessory takes at the cell's right edge; the content view is narrower by it.
inline constexpr CGFloat kAccessoryWidth = 34;
// The content view's margins: 16 at the sides on the phone (20 on the pad),
// 11 above and below, as a 44-high row of 17-point text has.
inline constexpr CGFloat kCellVerticalMargin = 11;
}  // namespace uikit

// One row of a table. Subviews go in `contentView`, which fills the cell but
// for its accessory; the default style shows `textLabel` in the content
// view's margins.
struct UITableViewCell : UIView {
    long style = uikit::kCellStyleDefault;
    std::string reuseIdentifier;
    long accessoryType = uikit::kAccessoryNone;
    long selectionStyle = uikit::kSelectionDefault;
    bool selected = false;
    bool highlighted = false;
    objc::Ref<UIView> contentView;  // made on first access, as is the text label
    objc::Ref<UILabel> textLabel;

    static Class cls();
    UITableViewCell();
    UIView* content();
    UILabel* label();
    // Places the content view and the text label in the cell's bounds.
    void layoutContent();
    // The cell's size at `target.width`: its content view's constraints solved
    // after a first pass has given wrapping labels their widths. A cell asked
    // again with nothing changed that the pass reads answers what it measured.
    CGSize fittingSize(CGSize target, double horizontalPriority, double verticalPriority);

private:
    // The last height measured, and the inputs it was measured from and left
    // unchanged; empty inputs when the pass changed what it read.
    uikit::FittingInputs measuredInputs_, askedInputs_;
    CGFloat measuredHeight_ = 0;
    std::vector<UIView*> measuredMoves_;  // the views the pass found needing layout
};
