// The bookmarks screen, the second tab.

#include "host/frameworks/HostEvents.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIViewController.h"

namespace {

// Sets the same title the tab was made with, so loading the view leaves the tab's label unchanged.
void viewDidLoad(id self, SEL) { objc::send(self, SEL_("setTitle:"), objc::str("Bookmarks")); }
// Records each appearance as a host event under this class and the selector that was called.
void viewDidAppear(id, SEL cmd, bool) { host::recordHostCall("FBBookmarksViewController", cmd); }

// The host's chrome and orientation answers; the library passes them through.
bool shouldChromeWrap(id, SEL) { return true; }
// These answers are fixed constants, so the same screen always gives the same theme and boundary.
objc::ObjectRef theme(id, SEL) { return objc::str("bookmarks"); }
objc::ObjectRef visitationBoundary(id, SEL) { return objc::str("bookmarks"); }
// Records the notification as a host event with this class and selector, so a caller can see it
// reached the host.
void accessibilityInvalidation(id, SEL cmd) { host::recordHostCall("FBBookmarksViewController", cmd); }
long preferredOrientation(id, SEL) { return 1; }      // portrait
unsigned long supportedOrientations(id, SEL) { return 2; }  // portrait only

// Only the selectors listed here are added to the new UIViewController subclass; everything else
// is inherited.
objc::ClassRegistration bookmarksClass("UIViewController", [] {
    objc::ClassBuilder("FBBookmarksViewController", "UIViewController")
        .method("viewDidLoad", &viewDidLoad)
        .method("viewDidAppear:", &viewDidAppear)
        .method("fb_shouldChromeWrap", &shouldChromeWrap)
        .method("fb_theme", &theme)
        .method("fb_visitationBoundary", &visitationBoundary)
        .method("didReceiveAccessibilityInvalidation", &accessibilityInvalidation)
        .method("preferredInterfaceOrientationForPresentation", &preferredOrientation)
        .method("supportedInterfaceOrientations", &supportedOrientations)
        .build();
});

}  // namespace
