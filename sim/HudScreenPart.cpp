// Progress HUDs over the key window: their label, mode, progress and button;
// the button can be tapped by its title.

#include <functional>

#include "Screen.h"
#include "platform/hud/ProgressHUD.h"
#include "platform/uikit/UIWindow.h"

namespace sim {

namespace {

// The indicators on the key window, bottom first.
std::vector<objc::Ref<ProgressHUD>> shownHUDs() {
    std::vector<objc::Ref<ProgressHUD>> found;
    std::function<void(UIView*)> walk = [&](UIView* view) {
        if (auto* hud = objc::as<ProgressHUD>(view); hud && !hud->hiddenForGood) found.emplace_back(hud);
        for (auto& child : view->subviews) walk(child.get());
    };
    if (auto& window = UIApplication::shared().keyWindow) walk(window.get());
    return found;
}

struct HudScreenPart : ScreenPart {
    HudScreenPart() { registerScreenPart(this); }
    // Over the screens and what they present.
    int layer() const override { return 50; }

    void describe(std::vector<std::string>& lines) override {
        for (auto& hud : shownHUDs()) lines.push_back(hud->describe(true));
    }

    bool tap(const std::string& title) override {
        auto huds = shownHUDs();
        for (auto it = huds.rbegin(); it != huds.rend(); ++it) {
            if ((*it)->buttonShown() && (*it)->buttonTitle == title) {
                (*it)->pressButton();
                return true;
            }
        }
        return false;
    }
} hudScreenPart;

}  // namespace

}  // namespace sim
