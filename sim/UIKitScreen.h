#pragma once

// How `screen` shows a window's screens (tab bars, navigation stacks, plain
// screens, alerts and action sheets) and how a touch finds what is titled on
// one of them.

#include <functional>
#include <string>
#include <vector>

struct UIViewController;

namespace sim {

// Appends the lines of `vc` (and what it shows) at `depth`.
void describeScreenOf(UIViewController* vc, std::vector<std::string>& out, int depth);
// A touch on what `vc` shows titled `title`: an alert's action, a tab, a bar
// button item or the back button of the top navigation bar, or a button on
// the screen; empty when it shows none.
std::function<void()> touchIn(UIViewController* vc, const std::string& title);
// The titles touchIn finds on what `vc` shows, in the order it looks.
std::vector<std::string> touchableTitlesIn(UIViewController* vc);

}  // namespace sim
