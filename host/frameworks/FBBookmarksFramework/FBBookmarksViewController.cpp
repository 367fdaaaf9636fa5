// The bookmarks screen, the second tab.

#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIViewController.h"

namespace {

void viewDidLoad(id self, SEL) { objc::send(self, SEL_("setTitle:"), objc::str("Bookmarks")); }
void viewDidAppear(id, SEL cmd, bool) { platform::recordHostCall("FBBookmarksViewController", cmd); }

objc::ClassRegistration bookmarksClass("UIViewController", [] {
    objc::ClassBuilder("FBBookmarksViewController", "UIViewController")
        .method("viewDidLoad", &viewDidLoad)
        .method("viewDidAppear:", &viewDidAppear)
        .build();
});

}  // namespace
