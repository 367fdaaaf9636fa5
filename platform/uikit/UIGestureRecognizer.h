#pragma once

// Gesture recognisers: targets and actions, a state, the view they are
// attached to. The platform (or the simulator, standing in for the user's
// fingers) moves a recogniser through its states; every move to began,
// changed, ended or cancelled sends each action to its target through the runtime.

#include <utility>
#include <vector>

#include "UIView.h"

namespace uikit {
enum GestureRecognizerState : long {
    kGesturePossible = 0,
    kGestureBegan = 1,
    kGestureChanged = 2,
    kGestureEnded = 3,
    kGestureCancelled = 4,
    kGestureFailed = 5,
};
}

struct UIGestureRecognizer : objc_object {
    std::vector<std::pair<objc::WeakRef<objc_object>, SEL>> targets;  // targets are not owned
    long state = uikit::kGesturePossible;
    objc::WeakRef<UIView> view;
    bool enabled = true;

    static Class cls();
};

struct UILongPressGestureRecognizer : UIGestureRecognizer {
    double minimumPressDuration = 0.5;
    static Class cls();
};

namespace uikit {
// Moves `recognizer` to `state` and sends its actions when the move is one
// the targets hear of. A disabled recogniser stays where it is.
void recognize(UIGestureRecognizer* recognizer, GestureRecognizerState state);
// The user holds a finger on `view`, then lifts it: its first enabled long-press
// recogniser (one recognises, not all) begins, then ends. False when it has none.
bool longPress(UIView* view);
}  // namespace uikit
