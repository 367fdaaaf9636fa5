// The header over a story: its more button opens the host's story menu for
// the story's owner.

#include "host/frameworks/HostEvents.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"

namespace {

using objc::ObjectRef;

struct HeaderComponent : objc_object {
    // The owner defaults to "friend", so a tap before setStoryOwner: still names someone in the
    // menu entry.
    std::string owner = "friend";
};

void didTapMore(id obj, SEL cmd) {
    host::recordHostCall("FBSnacksHeaderDefaultComponent", cmd);
    // Writes to the transcript directly rather than through recordHostEvent, but uses the same
    // "host: " prefix.
    platform::Transcript::shared().add("host: story menu for " + objc::self<HeaderComponent>(obj).owner);
}

ObjectRef storyOwner(id obj, SEL) { return objc::str(objc::self<HeaderComponent>(obj).owner); }
// The owner is kept as std::string; storyOwner builds a new string object on each call.
void setStoryOwner(id obj, SEL, id owner) { objc::self<HeaderComponent>(obj).owner = objc::textOf(owner); }

objc::ClassRegistration headerClass("NSObject", [] {
    objc::ClassBuilder("FBSnacksHeaderDefaultComponent", "NSObject")
        .instances<HeaderComponent>()
        .method("didTapMore", &didTapMore)
        .method("storyOwner", &storyOwner)
        .method("setStoryOwner:", &setStoryOwner)
        .build();
});

}  // namespace
