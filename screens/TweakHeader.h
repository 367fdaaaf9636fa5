#pragma once

// A settings section's header: one label, the section's title, across the
// header's margins and centred vertically.

#include "platform/uikit/UILabel.h"
#include "platform/uikit/UITableViewHeaderFooterView.h"

struct TweakHeader : UITableViewHeaderFooterView {
    static constexpr double kLabelHeight = 19.33;

    objc::Ref<UILabel> headerLabel;

    static Class cls();
};

namespace vorl {
// Defines the runtime class "TweakHeader"; run once by the library's load-time entry.
void defineTweakHeader();
}  // namespace vorl
