#pragma once

// Modal presentation. A presentation context (the root of a parent chain)
// presents at most one controller, which may present the next: a chain on top
// of the window's root. The links change at once; the transition ends on the
// next turn of the main queue, where the appearance callbacks that close it and
// the completion run.

#include "UIViewController.h"

namespace uikit {

// `receiver` presents `vc`. A context that is already presenting logs a
// warning and presents nothing (the completion is dropped). Presenting nil or
// a controller that is already on screen raises UIKitException.
void present(UIViewController* receiver, UIViewController* vc, bool animated, id completion);
// Dismisses what the receiver's context presented, or else the receiver's
// context itself when it was presented, with everything above it. With
// nothing to dismiss, only the completion runs.
void dismiss(UIViewController* receiver, bool animated, id completion);

UIViewController* presentedViewController(UIViewController* vc);
objc::Ref<UIViewController> presentingViewController(UIViewController* vc);

}  // namespace uikit
