#pragma once

// Small steps the settings screens repeat when they build their views: the
// shared `anchor` operation, colours, fonts and the spinner asked of the platform by message.

#include <string>

#include "common/PlatformAccess.h"
#include "platform/device/Device.h"
#include "platform/foundation/NSString.h"
#include "platform/runtime/Runtime.h"
#include "platform/uikit/UIActivityIndicatorView.h"

namespace vorl::view {

using objc::ObjectRef;

// The layout helpers' `anchor`: each given edge pinned inward by its padding; a width or height of 0 is not fixed.
struct Anchors {
    ObjectRef top = {}, bottom = {}, left = {}, right = {};
    double paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0, width = 0, height = 0;
};
inline void anchor(id view, const Anchors& a) {
    objc::send(view, SEL_("anchorWithTop:bottom:left:right:paddingTop:paddingBottom:paddingLeft:paddingRight:width:height:"),
               a.top.get(), a.bottom.get(), a.left.get(), a.right.get(), a.paddingTop, a.paddingBottom, a.paddingLeft,
               a.paddingRight, a.width, a.height);
}

inline void centreVertically(id view, id on) {
    ObjectRef constraint = objc::send<ObjectRef>(ask(view, SEL_("centerYAnchor")), SEL_("constraintEqualToAnchor:"),
                                                 ask(on, SEL_("centerYAnchor")));
    objc::send(constraint, SEL_("setActive:"), true);
}

// One of the appearance-following colours the layout helpers add to UIColor.
inline ObjectRef dynamicColor(const char* name) {
    return objc::send<ObjectRef>(objc_getClass("UIColor"), sel_registerName(name));
}

inline ObjectRef rgbColor(double red, double green, double blue) {
    return newObject("UIColor", SEL_("initWithRed:green:blue:alpha:"), red, green, blue, 1.0);
}

// A new spinner kept as the screen's `indicator`: 40 points square, centred
// on the screen's view, in the style the system version offers. Not started.
inline ObjectRef addSpinner(id screen) {
    ObjectRef spinner = newObject("UIActivityIndicatorView", SEL_("initWithFrame:"), CGRectMake(0, 0, 40, 40));
    objc::send(screen, SEL_("setIndicator:"), spinner);
    long style =
        platform::systemVersionAtLeast(13) ? UIActivityIndicatorViewStyleMedium : UIActivityIndicatorViewStyleWhite;
    objc::send(spinner, SEL_("setActivityIndicatorViewStyle:"), style);
    ObjectRef view = ask(screen, SEL_("view"));
    objc::send(spinner, SEL_("setCenter:"), objc::send<CGPoint>(view, SEL_("center")));
    objc::send(view, SEL_("addSubview:"), spinner);
    return spinner;
}

// A font by name; without one of that name the label keeps the platform's default.
inline void setNamedFont(id label, const std::string& name, double size) {
    ObjectRef font = objc::send<ObjectRef>(objc_getClass("UIFont"), SEL_("fontWithName:size:"), objc::str(name), size);
    if (font) objc::send(label, SEL_("setFont:"), font);
}

}  // namespace vorl::view
