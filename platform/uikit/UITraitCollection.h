#pragma once

#include "platform/runtime/Runtime.h"

enum UIUserInterfaceStyle : long {
    UIUserInterfaceStyleUnspecified = 0,
    UIUserInterfaceStyleLight = 1,
    UIUserInterfaceStyleDark = 2,
};

// The traits a view is drawn with; here only its light or dark appearance.
struct UITraitCollection : objc_object {
    long userInterfaceStyle = UIUserInterfaceStyleUnspecified;
    static Class cls();
    static objc::Ref<UITraitCollection> make(long style);
    // The traits of the device as it is now: what every view on screen gets.
    static objc::Ref<UITraitCollection> ofDevice();
};
