// The news feed, the first tab.

#include "host/frameworks/HostEvents.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIViewController.h"

namespace {

void viewDidLoad(id self, SEL cmd) {
    // The title is set through an ordinary message send to self before the call is recorded.
    objc::send(self, SEL_("setTitle:"), objc::str("News Feed"));
    host::recordHostCall("FBNewsFeedViewController", cmd);
}

// Keyed on UIViewController, its superclass, so the class is defined only once UIViewController
// exists.
objc::ClassRegistration newsFeedClass("UIViewController", [] {
    objc::ClassBuilder("FBNewsFeedViewController", "UIViewController").method("viewDidLoad", &viewDidLoad).build();
});

}  // namespace
