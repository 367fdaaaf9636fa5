#pragma once

// Progress HUDs as the user meets them: their label, mode, progress and
// button, which a touch finds by its title.

#include <functional>
#include <string>
#include <vector>

#include "platform/hud/ProgressHUD.h"

namespace sim {

// The HUDs shown at `view` and below it, in the order they are drawn.
std::vector<ProgressHUD*> hudsIn(UIView* view);
// A touch on the HUD's button titled `title`; empty when it shows none.
std::function<void()> touchInHud(ProgressHUD& hud, const std::string& title);

}  // namespace sim
