#pragma once

#include <string>
#include <vector>

namespace sim {

// What is on screen, top-most last, one line each (without a prefix).
std::vector<std::string> describeScreen();
// Taps the action, button, row or bar item titled `title` on the top-most
// screen or alert; false with a reason when there is none.
bool tap(const std::string& title, std::string* error);

}  // namespace sim
