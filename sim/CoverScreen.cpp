// The app lock's cover, known by its class name (the simulator never links
// the library): its look, its button, and a tap on that button.

#include "CoverScreen.h"

#include "Screen.h"
#include "platform/uikit/Presentation.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIVisualEffectView.h"
#include "platform/uikit/UIWindow.h"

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
    for (auto& sub : view->subviews)
        if (auto* effectView = objc::as<UIVisualEffectView>(sub.get()))
            if (auto* blur = objc::as<UIBlurEffect>(effectView->effect.get())) return "blur (" + blurName(blur->style) + ")";
    auto* colour = objc::as<UIColor>(view->backgroundColor.get());
    if (colour && colour->red == 0 && colour->green == 0 && colour->blue == 0 && colour->alpha == 1) return "black";
    return "clear";
}

std::vector<UIButton*> buttonsOf(UIView* view) {
    std::vector<UIButton*> found;
    for (auto& sub : view->subviews)
        if (auto* button = objc::as<UIButton>(sub.get())) found.push_back(button);
    return found;
}

// The top-most presented controller, when it is a cover.
UIViewController* coverOnTop() {
    auto& app = UIApplication::shared();
    if (!app.keyWindow || !app.keyWindow->rootViewController) return nullptr;
    UIViewController* top = app.keyWindow->rootViewController.get();
    while (UIViewController* next = uikit::presentedViewController(top)) top = next;
    return isCover(top) ? top : nullptr;
}

// Taps the cover's button by its title; over the screens, under the HUD.
struct CoverScreenPart : ScreenPart {
    CoverScreenPart() { registerScreenPart(this); }
    int layer() const override { return 1; }
    void describe(std::vector<std::string>&) override {}
    bool tap(const std::string& title) override {
        UIViewController* cover = coverOnTop();
        if (!cover || !cover->view) return false;
        for (UIButton* button : buttonsOf(cover->view.get())) {
            if (const std::string* shown = button->titleFor(0); shown && *shown == title) {
                button->userTap();
                return true;
            }
        }
        return false;
    }
} coverScreenPart;

}  // namespace

void describeCover(UIViewController* vc, const std::string& indent, std::vector<std::string>& out) {
    if (!isCover(vc) || !vc->view) return;
    out.push_back(indent + "  look: " + lookOf(vc->view.get()));
    for (UIButton* button : buttonsOf(vc->view.get())) {
        const std::string* title = button->titleFor(0);
        out.push_back(indent + "  button: \"" + (title ? *title : std::string()) + "\"");
    }
}

}  // namespace sim
