// The news feed, the first tab.

#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIViewController.h"
#include "host/frameworks/HostEvents.h"

namespace {

void viewDidLoad(id self, SEL cmd) {
    objc::send(self, SEL_("setTitle:"), objc::str("News Feed"));
    host::recordHostCall("FBNewsFeedViewController", cmd);
}

objc::ClassRegistration newsFeedClass("UIViewController", [] {
    objc::ClassBuilder("FBNewsFeedViewController", "UIViewController").method("viewDidLoad", &viewDidLoad).build();
});

}  // namespace
