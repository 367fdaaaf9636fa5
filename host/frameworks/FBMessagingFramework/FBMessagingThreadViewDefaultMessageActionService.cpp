// Sends the read receipts of a message thread.

#include "host/frameworks/HostEvents.h"
#include "platform/foundation/Block.h"

namespace {

// Publishes the receipt, then reports the outcome to the caller's update callback (void(bool success)).
void publishThreadReadReceipt(id, SEL cmd, id config, id updateCallback) {
    host::recordHostCall("FBMessagingThreadViewDefaultMessageActionService", cmd);
    host::recordHostEvent("read receipt published (" + host::describeArgument(config) + ")");
    objc::callBlock<void>(updateCallback, true);
}

objc::ClassRegistration serviceClass("NSObject", [] {
    objc::ClassBuilder("FBMessagingThreadViewDefaultMessageActionService", "NSObject")
        .method("publishThreadReadReceiptWithConfig:updateCallback:", &publishThreadReadReceipt)
        .build();
});

}  // namespace
