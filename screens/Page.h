#pragma once

// One page of the feature tour: a picture (loaded from its address) above a
// heading and an explanatory text. Its owner fills the three views once,
// before the page's view loads; the page lays them out when it does.

#include "platform/uikit/UIViewController.h"

struct Page : UIViewController {
    objc::ObjectRef displayImageView;  // a CustomImageView
    objc::ObjectRef headingLabel;
    objc::ObjectRef subLabel;

    static Class cls();
};

namespace vorl {
// Defines the runtime class "Page"; run once by the library's load-time entry.
void definePage();
}  // namespace vorl
