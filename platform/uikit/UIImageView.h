#pragma once

#include "UIImage.h"
#include "UIView.h"

namespace uikit {
// View content modes, with the platform's values (scale to fill is the default).
enum ViewContentMode : long { kContentModeScaleToFill = 0, kContentModeScaleAspectFit = 1, kContentModeScaleAspectFill = 2 };
}  // namespace uikit

// A view that shows one image, and another while highlighted.
struct UIImageView : UIView {
    objc::Ref<UIImage> image;
    objc::Ref<UIImage> highlightedImage;
    long contentMode = uikit::kContentModeScaleToFill;
    static Class cls();
};
