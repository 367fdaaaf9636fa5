#pragma once

#include <string>

#include "UILabel.h"
#include "UIView.h"

// A section's header or footer. Subviews go in `contentView`, which fills it;
// a table shows a section's title in `textLabel`, inside the content view's margins.
struct UITableViewHeaderFooterView : UIView {
    std::string reuseIdentifier;
    objc::Ref<UIView> contentView;  // made on first access, as is the text label
    objc::Ref<UILabel> textLabel;

    static Class cls();
    static objc::Ref<UITableViewHeaderFooterView> make(const std::string& reuseIdentifier = {});
    UIView* content();
    UILabel* label();
    // The height a title needs at `width`: its wrapped text inside the margins.
    CGFloat titleHeight(CGFloat width);
};
