/*
 * Finds the progress HUDs in a view tree and turns their buttons into touches. hudsIn walks
 * depth-first, a view before its children, and skips HUDs hidden for good. Both button helpers act
 * only while a button shows; touchInHud also needs the title to match.
 */
#include "HudOnScreen.h"

namespace sim {

std::vector<ProgressHUD*> hudsIn(UIView* view) {
    std::vector<ProgressHUD*> found;
    std::function<void(UIView*)> walk = [&](UIView* v) {
        if (auto* hud = objc::as<ProgressHUD>(v); hud && !hud->hiddenForGood) found.push_back(hud);
        for (auto& child : v->subviews()) walk(child.get());
    };
    walk(view);
    return found;
}

std::optional<std::string> touchableTitleInHud(ProgressHUD& hud) {
    if (!hud.buttonShown()) return std::nullopt;
    return hud.buttonTitle;
}

std::function<void()> touchInHud(ProgressHUD& hud, const std::string& title) {
    if (!hud.buttonShown() || hud.buttonTitle != title) return {};
    // The returned touch holds its own reference, so the HUD stays alive until the touch runs.
    objc::Ref<ProgressHUD> held(&hud);
    return [held] { held->pressButton(); };
}

}  // namespace sim
