#pragma once

// A settings row for one feature switch: a 44-high band with the title and a
// switch, the description wrapped beneath. The switch shows the stored bool of
// the model's key and a user's flip stores it; the row itself never selects.

#include "CellModel.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableViewCell.h"

struct TweakCell : UITableViewCell {
    objc::Ref<UIView> actionView;
    objc::Ref<UIView> textView;
    objc::Ref<UILabel> titleLabel;
    objc::Ref<UILabel> descriptionLabel;

    static Class cls();

    const vorl::CellModelRef& item() const { return item_; }
    // Shows the model's texts and its stored switch state; nothing keeps what is shown.
    void setItem(vorl::CellModelRef model);
    // Made on first use, with its colour and its value-changed action.
    UISwitch* switchControl();
    // The switch's action: stores its state under the model's key.
    void switchToggle(id theSwitch);

    // Builds the views and their constraints once the platform's cell exists.
    void buildViews();

private:
    vorl::CellModelRef item_;
    objc::Ref<UISwitch> switchControl_;
};

namespace vorl {
// Defines the runtime class "TweakCell"; run once by the library's load-time entry.
void defineTweakCell();
}  // namespace vorl
