// Tells the other side of a thread that the user is typing.

#include "host/frameworks/HostEvents.h"

namespace {

void notifyUserDidBeginTyping(id, SEL cmd, id thread) {
    host::recordHostCall("FBMessagingTypingIndicatorMQTTCoordinator", cmd);
    host::recordHostEvent("typing notice sent (" + host::describeArgument(thread) + ")");
}

objc::ClassRegistration coordinatorClass("NSObject", [] {
    objc::ClassBuilder("FBMessagingTypingIndicatorMQTTCoordinator", "NSObject")
        .method("notifyUserDidBeginTyping:", &notifyUserDidBeginTyping)
        .build();
});

}  // namespace
