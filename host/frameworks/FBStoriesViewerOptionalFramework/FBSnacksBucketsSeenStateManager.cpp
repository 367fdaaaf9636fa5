// Marks story threads as seen, so their owners see the viewer in their list.

#include "host/frameworks/HostEvents.h"

namespace {

// Both marking selectors share this path. It records the host call, then one event naming the
// thread, bucket and session through describeArgument, plus the flag text (for example "isArchive
// YES"). The manager stores nothing.
void recordSeen(SEL cmd, id thread, id bucket, id session, const std::string& flag) {
    host::recordHostCall("FBSnacksBucketsSeenStateManager", cmd);
    host::recordHostEvent("story " + host::describeArgument(thread) + " marked seen (bucket " +
                          host::describeArgument(bucket) + ", session " + host::describeArgument(session) + ", " +
                          flag + ")");
}

void markThreadAsSeenIsArchive(id, SEL cmd, id thread, id bucket, id session, bool isArchive) {
    recordSeen(cmd, thread, bucket, session, "isArchive " + host::yesNo(isArchive));
}

void markThreadAsSeenShouldMarkUpdates(id, SEL cmd, id thread, id bucket, id session, bool shouldMarkUpdates) {
    recordSeen(cmd, thread, bucket, session, "shouldMarkThreadSeenStateUpdates " + host::yesNo(shouldMarkUpdates));
}

objc::ClassRegistration managerClass("NSObject", [] {
    // The two selectors match the two forms the bucket viewer chooses between by its archived
    // flag.
    objc::ClassBuilder("FBSnacksBucketsSeenStateManager", "NSObject")
        .method("_markThreadAsSeen:bucket:session:isArchive:", &markThreadAsSeenIsArchive)
        .method("_markThreadAsSeen:bucket:session:shouldMarkThreadSeenStateUpdates:",
                &markThreadAsSeenShouldMarkUpdates)
        .build();
});

}  // namespace
