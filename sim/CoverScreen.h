#pragma once

// How `screen` shows the app lock's cover: its look and its button.

#include <string>
#include <vector>

#include "platform/uikit/UIViewController.h"

namespace sim {

// Appends the cover's look ("blur (dark)" or "black") and its button under
// `vc`, when `vc` is a cover; nothing otherwise.
void describeCover(UIViewController* vc, const std::string& indent, std::vector<std::string>& out);

}  // namespace sim
