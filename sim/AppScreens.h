#pragma once

// The screens of the app's own window, where the host (and what the
// simulator does in its place) presents and finds its screens, whatever
// window lies above it.

#include <vector>

#include "platform/runtime/Runtime.h"

struct UIViewController;

namespace sim {

class Args;
class Session;

// The app window's root and each controller presented above it, bottom first;
// empty when the app shows no window.
std::vector<UIViewController*> appScreens();
// The last of them; CommandError when the app shows no window.
UIViewController* appTopPresented();
// `open catalogue` and `open tour`: shows a screen of the library's class
// `className` (made by `make`) as the settings page will, once the hosted feeds
// are served: presents over appTopPresented() a navigation controller whose
// root stands in for the settings page (titled "Settings", where the back
// button returns to), pushes the screen on it and lets the feed's answer
// arrive. CommandError, naming `what`, when the app has not been launched or
// the library is not loaded.
void openOverStandInSettings(Session& session, const Args& args, const char* className, const char* what,
                             objc::ObjectRef (*make)(Class));

}  // namespace sim
