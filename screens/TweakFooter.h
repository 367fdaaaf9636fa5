#pragma once

// The settings page's last footer: the product's full description, centred
// in grey, ending 18 points above the footer's bottom.

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

struct TweakFooter : UITableViewHeaderFooterView {
    static constexpr double kLabelHeight = 32;
    static constexpr double kLabelBottomInset = 18;

    objc::Ref<UILabel> footerLabel;

    static Class cls();
};

namespace vorl {
// Defines the runtime class "TweakFooter"; run once by the library's load-time entry.
void defineTweakFooter();
}  // namespace vorl
