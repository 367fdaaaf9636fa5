#pragma once

#include "UIImage.h"
#include "UIView.h"

// A view that shows one image.
struct UIImageView : UIView {
    objc::Ref<UIImage> image;
    static Class cls();
};
