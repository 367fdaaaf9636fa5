// A message thread. Once it is on screen it publishes the thread's read
// receipt; when the user starts typing it sends a typing notice.

#include "platform/foundation/Block.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIViewController.h"

namespace {

// Reads one of the two ivars that initWithThreadName: fills by name.
id ivar(id self, const char* name) { return object_getIvarNamed(self, name); }

objc::ObjectRef initWithThreadName(id self, SEL, id name) {
    objc::send(self, SEL_("setTitle:"), name);
    // Both services are stored before the controller is returned, because viewDidAppear: and
    // userDidType: read them later.
    object_setIvarNamed(self, "_actionService",
                        objc::makeObject(objc::requireClass("FBMessagingThreadViewDefaultMessageActionService")));
    object_setIvarNamed(self, "_typingCoordinator",
                        objc::makeObject(objc::requireClass("FBMessagingTypingIndicatorMQTTCoordinator")));
    objc::ObjectRef closeItem = objc::send<objc::ObjectRef>(
        objc::send<objc::ObjectRef>(objc::requireClass("UIBarButtonItem"), SEL_("alloc")),
        SEL_("initWithTitle:style:target:action:"), objc::str("Close"), 0L, self, SEL_("close"));
    objc::send(objc::send<objc::ObjectRef>(self, SEL_("navigationItem")), SEL_("setRightBarButtonItem:"), closeItem);
    return self;
}

void viewDidAppear(id self, SEL, bool) {
    // The block captures a copy of the title, so the callback names the thread even if the title
    // changes later.
    std::string thread = objc::textOf(objc::send<objc::ObjectRef>(self, SEL_("title")));
    auto updated = objc::makeBlock<void(bool)>([thread](bool success) {
        platform::Transcript::shared().add("host: read receipt for " + thread + (success ? " published" : " failed"));
    });
    // For a thread titled "General", the config is "thread:General", and a success records "host:
    // read receipt for General published".
    objc::send(ivar(self, "_actionService"), SEL_("publishThreadReadReceiptWithConfig:updateCallback:"),
               objc::str("thread:" + thread), updated);
}

void userDidType(id self, SEL, id) {
    objc::ObjectRef thread = objc::send<objc::ObjectRef>(self, SEL_("title"));
    // The thread is identified to the coordinator by the controller's title object.
    objc::send(ivar(self, "_typingCoordinator"), SEL_("notifyUserDidBeginTyping:"), thread);
}

// Dismisses animated with no completion block.
void close(id self, SEL) { objc::send(self, SEL_("dismissViewControllerAnimated:completion:"), true, nullptr); }

objc::ClassRegistration threadClass("UIViewController", [] {
    objc::ClassBuilder("FBMessagingThreadViewController", "UIViewController")
        .ivar("_actionService")
        .ivar("_typingCoordinator")
        .method("initWithThreadName:", &initWithThreadName)
        .method("viewDidAppear:", &viewDidAppear)
        .method("userDidType:", &userDidType)
        .method("close", &close)
        .build();
});

}  // namespace
