#pragma once

// The feature tour's container: a Stop item that closes the whole presented
// stack, and the pager (made, and its feed requested, as the container is
// initialised) embedded below the top margin. Closing the tour, by Stop or
// by the back button, stops the pager for good.

#include "platform/uikit/UIViewController.h"

struct BoardViewController : UIViewController {
    objc::ObjectRef pageViewController;  // a PageViewController, made at initialisation

    static Class cls();
};

namespace vorl {
// Defines the runtime class "BoardViewController"; run once by the library's load-time entry.
void defineBoardViewController();
}  // namespace vorl
