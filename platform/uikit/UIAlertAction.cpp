/*
 * Builds alert actions through a class factory that allocates with new and fills the struct, and
 * reads the fields back through accessors; a nil title stays apart from an empty one.
 */
#include "UIAlertAction.h"

#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UIAlertAction::cls() { return objc::namedClass<"UIAlertAction">(); }

namespace {

ObjectRef actionWithTitle(id cls, SEL, id title, long style, id handler) {
    // Sent to the receiving class, so a subclass gets an instance of its own class.
    ObjectRef action = objc::send<ObjectRef>(cls, SEL_("new"));
    auto& a = objc::self<UIAlertAction>(action.get());
    if (title) a.title = objc::textOf(title);
    a.style = style;
    // The handler is only stored here; tapAlertAction calls it later with the action as its
    // argument.
    a.handler = handler;
    return action;
}

ObjectRef title(id obj, SEL) { return objc::self<UIAlertAction>(obj).title ? objc::str(*objc::self<UIAlertAction>(obj).title) : nullptr; }
long style(id obj, SEL) { return objc::self<UIAlertAction>(obj).style; }
bool isEnabled(id obj, SEL) { return objc::self<UIAlertAction>(obj).enabled; }
void setEnabled(id obj, SEL, bool enabled) { objc::self<UIAlertAction>(obj).enabled = enabled; }

objc::ClassRegistration alertActionClass("NSObject", [] {
    objc::ClassBuilder("UIAlertAction", "NSObject")
        .instances<UIAlertAction>()
        .classMethod("actionWithTitle:style:handler:", &actionWithTitle)
        .method("title", &title)
        .method("style", &style)
        .method("isEnabled", &isEnabled)
        .method("setEnabled:", &setEnabled)
        .build();
});

}  // namespace
