// The app lock's cover, known by its class name (the simulator never links
// the library): its look. Its button is shown and tapped like any screen's.

#include "CoverScreen.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIVisualEffectView.h"

namespace sim {

namespace {

bool isCover(UIViewController* vc) {
    Class cover = objc_getClass("SecurityViewController");
    return vc && cover && class_isSubclassOf(object_getClass(vc), cover);
}

std::string blurName(long style) {
    switch (style) {
        case UIBlurEffectStyleExtraLight: return "extra light";
        case UIBlurEffectStyleLight: return "light";
        case UIBlurEffectStyleDark: return "dark";
        default: return "style " + std::to_string(style);
    }
}

std::string lookOf(UIView* view) {
    for (auto& sub : view->subviews())
        if (auto* effectView = objc::as<UIVisualEffectView>(sub.get()))
            if (auto* blur = objc::as<UIBlurEffect>(effectView->effect.get())) return "blur (" + blurName(blur->style) + ")";
    auto* colour = objc::as<UIColor>(view->backgroundColor().get());
    if (colour && colour->red == 0 && colour->green == 0 && colour->blue == 0 && colour->alpha == 1) return "black";
    return "clear";
}

}  // namespace

void describeCover(UIViewController* vc, const std::string& indent, std::vector<std::string>& out) {
    if (!isCover(vc) || !vc->view) return;
    out.push_back(indent + "  look: " + lookOf(vc->view.get()));
}

}  // namespace sim
