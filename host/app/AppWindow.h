#pragma once

// The window the app made at launch for its own screens. The app presents,
// finds and dismisses its screens here, whatever window is key: a window of
// another's above it (a lock screen, say) is never the app's to touch.

#include "platform/uikit/UIWindow.h"

namespace host {

// The app's window (else the bottom window on screen); nullptr when none is on screen.
UIWindow* appWindow();
// Records the app's window (launch does this).
void setAppWindow(UIWindow* window);

}  // namespace host
