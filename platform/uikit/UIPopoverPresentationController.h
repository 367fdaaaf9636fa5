#pragma once

#include "UIView.h"

namespace uikit {
enum PopoverArrowDirection : unsigned long { kPopoverArrowNone = 0, kPopoverArrowAny = 15 };
}

// Where a popover points: a source view with a rectangle in it, or a bar button
// item, and the directions its arrow may take.
struct UIPopoverPresentationController : objc_object {
    objc::Ref<UIView> sourceView;
    CGRect sourceRect{};
    objc::ObjectRef barButtonItem;
    unsigned long permittedArrowDirections = uikit::kPopoverArrowAny;

    static Class cls();
    static objc::Ref<UIPopoverPresentationController> make();
    bool hasAnchor() const { return sourceView || barButtonItem; }
};
