#pragma once

// The screens of the app's own window, where the host (and what the
// simulator does in its place) presents and finds its screens, whatever
// window lies above it.

#include <vector>

struct UIViewController;

namespace sim {

// The app window's root and each controller presented above it, bottom first;
// empty when the app shows no window.
std::vector<UIViewController*> appScreens();
// The last of them; CommandError when the app shows no window.
UIViewController* appTopPresented();

}  // namespace sim
