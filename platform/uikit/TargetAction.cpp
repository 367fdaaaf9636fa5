/*
 * Delivers a control's action by trying the one-argument form, then the bare form, and logs when
 * neither is answered.
 */
#include "TargetAction.h"

#include "platform/foundation/Transcript.h"

namespace uikit {

void sendAction(id target, SEL action, id sender) {
    if (!target || !action) return;
    if (objc::sendIfAnswered(target, action, sender) || objc::sendIfAnswered(target, action)) return;
    platform::NSLog(std::string("action ") + sel_getName(action) + " is not answered by " +
                    class_getName(object_getClass(target)));
}

}  // namespace uikit
