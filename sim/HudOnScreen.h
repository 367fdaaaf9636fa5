#pragma once

// Progress HUDs as the user meets them: their label, mode, progress and
// button, which a touch finds by its title.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/hud/ProgressHUD.h"

namespace sim {

// The HUDs shown at `view` and below it, in the order they are drawn.
std::vector<ProgressHUD*> hudsIn(UIView* view);
// A touch on the HUD's button titled `title`; empty when it shows none.
std::function<void()> touchInHud(ProgressHUD& hud, const std::string& title);
// The title of the HUD's button while it shows one.
std::optional<std::string> touchableTitleInHud(ProgressHUD& hud);

}  // namespace sim
