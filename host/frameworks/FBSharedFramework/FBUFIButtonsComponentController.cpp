// The like, comment, share and message buttons under a feed post. A tap on
// like sends a like, or an unlike when the post is already liked.

#include "host/frameworks/HostEvents.h"

namespace {

struct ButtonsController : objc_object {
    bool liked = false;
    objc::ObjectRef lastLikeTap;  // the argument of the last like tap
};

void record(SEL cmd) { host::recordHostCall("FBUFIButtonsComponentController", cmd); }

void didTapMessage(id, SEL cmd, id tap) {
    record(cmd);
    host::recordHostEvent("message composer opened (" + host::describeArgument(tap) + ")");
}
void didTapShare(id, SEL cmd, id tap) {
    record(cmd);
    host::recordHostEvent("share sheet opened (" + host::describeArgument(tap) + ")");
}
void didTapComment(id, SEL cmd, id tap) {
    record(cmd);
    host::recordHostEvent("comments opened (" + host::describeArgument(tap) + ")");
}

void didTapLike(id obj, SEL cmd, id tap) {
    record(cmd);
    auto& buttons = objc::self<ButtonsController>(obj);
    buttons.liked = !buttons.liked;
    buttons.lastLikeTap = tap;
    host::recordHostEvent(std::string(buttons.liked ? "like" : "unlike") + " sent (" + host::describeArgument(tap) +
                          ")");
}

// Opens the reactions picker; true when it opened.
bool didLongPressLike(id, SEL cmd, id tap, id recognizer) {
    record(cmd);
    host::recordHostEvent("reactions shown (" + host::describeArgument(tap) + ", " +
                          host::describeArgument(recognizer) + ")");
    return true;
}

void didTouchDownLike(id, SEL cmd) { record(cmd); }

bool isLiked(id obj, SEL) { return objc::self<ButtonsController>(obj).liked; }
objc::ObjectRef lastLikeTap(id obj, SEL) { return objc::self<ButtonsController>(obj).lastLikeTap; }

objc::ClassRegistration buttonsClass("NSObject", [] {
    objc::ClassBuilder("FBUFIButtonsComponentController", "NSObject")
        .instances<ButtonsController>()
        .method("didTapMessage:", &didTapMessage)
        .method("didTapShare:", &didTapShare)
        .method("didTapComment:", &didTapComment)
        .method("didTapLike:", &didTapLike)
        .method("didLongPressLike:context:", &didLongPressLike)
        .method("didTouchDownLike", &didTouchDownLike)
        .method("isLiked", &isLiked)
        .method("lastLikeTap", &lastLikeTap)
        .build();
});

}  // namespace
