#pragma once

// How the library's code (hooks/ and screens/) reaches platform objects.
//
// The rule: library code makes platform objects and talks to them by message,
// as it would on a device, naming classes by their runtime names:
// `newObject` for alloc and init, `ask` for a getter, `objc::send` for the rest.
// C++ access to a platform object (its C++ type, fields or factories) is kept to
//  - reading what a value object holds (NSString text, NSData bytes, NSArray
//    items, NSIndexPath row and section, NSError domain and code, an HTTP
//    response's status, whether an NSURL is a file);
//  - literals a device's code writes inline: `objc::str` for @"…",
//    NSArray::make and NSDictionary::make for @[…] and @{…};
//  - a library class's own state, kept in the C++ type it defines;
//  - the platform's plain functions (the main queue, the transcript, the
//    system version) and a hot path whose speed a benchmark shows (a
//    FeatureSwitch's read).

#include <utility>

#include "platform/runtime/Runtime.h"

namespace vorl {

// A new object of the named class: `alloc`, then `init`.
inline objc::ObjectRef newObject(std::string_view className) { return objc::makeObject(objc::requireClass(className)); }

// The same with another initialiser: newObject("UILabel", SEL_("initWithFrame:"), frame).
template <class... Args>
objc::ObjectRef newObject(std::string_view className, SEL initialiser, Args&&... args) {
    objc::ObjectRef allocated = objc::send<objc::ObjectRef>(objc::requireClass(className), SEL_("alloc"));
    return objc::send<objc::ObjectRef>(allocated, initialiser, std::forward<Args>(args)...);
}

// Typed, for a library class that keeps what it makes in its own C++ state:
// newObject<UIButton>("UIButton"); nil when the object made is not a T.
template <class T>
objc::Ref<T> newObject(std::string_view className) {
    return objc::make<T>(objc::requireClass(className));
}

// The object a getter answers: ask(view, SEL_("superview")).
inline objc::ObjectRef ask(id receiver, SEL getter) { return objc::send<objc::ObjectRef>(receiver, getter); }

// The same for objects whose classes are not ours to trust (the host's): nil
// when the receiver does not answer the getter with an object, so a broken
// chain of host objects ends in nothing rather than a crash.
inline objc::ObjectRef askIfAnswered(id receiver, SEL getter) {
    return objc::sendIfAnswered<objc::ObjectRef>(receiver, getter).value_or(nullptr);
}

// The app's standard user defaults, where the library keeps its settings.
inline objc::ObjectRef standardDefaults() {
    return objc::send<objc::ObjectRef>(objc::requireClass("NSUserDefaults"), SEL_("standardUserDefaults"));
}

}  // namespace vorl
