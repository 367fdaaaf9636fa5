/*
 * Builds and shows the platform's alerts by message. makeAlert creates the controller, addAction
 * attaches each button, createPopOver anchors it, and presentOnTopViewController presents it on
 * whatever a new TopVC reports as topmost.
 */
#include "AlertHelpers.h"

#include "common/TopVC.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSString.h"

namespace vorl {

objc::ObjectRef makeAlert(const std::optional<std::string>& title, const std::optional<std::string>& message,
                          long style) {
    // Only an absent optional becomes nil; a present string, even an empty one, is passed on as
    // text.
    objc::ObjectRef titleText = title ? objc::str(*title) : nullptr;
    objc::ObjectRef messageText = message ? objc::str(*message) : nullptr;
    return objc::send<objc::ObjectRef>(objc_getClass("UIAlertController"),
                                       SEL_("alertControllerWithTitle:message:preferredStyle:"), titleText, messageText,
                                       style);
}

void addAction(id alert, const std::string& title, long style, std::function<void()> handler) {
    objc::ObjectRef block;
    // The block ignores its id argument and owns the moved handler, so it stays callable after
    // this function returns.
    if (handler) block = objc::makeBlock<void(id)>([handler = std::move(handler)](id) { handler(); });
    objc::ObjectRef action = objc::send<objc::ObjectRef>(
        objc_getClass("UIAlertAction"), SEL_("actionWithTitle:style:handler:"), objc::str(title), style, block);
    objc::send(alert, SEL_("addAction:"), action);
}

void createPopOver(id alert) { objc::send(alert, SEL_("createPopOver")); }

bool presentOnTopViewController(id controller) {
    // A new TopVC is made at each call, so the top controller is looked up at presentation time
    // rather than remembered.
    objc::ObjectRef top = objc::send<objc::ObjectRef>(TopVC::make(), SEL_("getTopVC"));
    if (!top) return false;
    objc::send(top, SEL_("presentViewController:animated:completion:"), controller, true, nullptr);
    return true;
}

}  // namespace vorl
