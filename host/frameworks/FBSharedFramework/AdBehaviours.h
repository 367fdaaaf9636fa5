#pragma once

// The app's own implementations of its ad methods, one per kind of answer and
// argument list: each records that it ran, then answers as ad code does.

#include "AdClasses.h"

namespace host::ad {

// Records `-[Class selector]` (or `+[...]`) for the ad class that defines
// `cmd` for this receiver, and returns that class.
Class recordCall(id self, SEL cmd);

// The superclass's initialiser of the same name and signature, else its `init`.
template <class... A>
objc::ObjectRef superInit(Class definer, id self, SEL cmd, A... args) {
    Class superclass = class_getSuperclass(definer);
    Method same = class_getInstanceMethod(superclass, cmd);
    if (same && objc::sameSignature(*same->sig, objc::signatureOf<objc::ObjectRef, A...>())) {
        auto fn = reinterpret_cast<objc::ObjectRef (*)(id, SEL, A...)>(same->imp.load(std::memory_order_acquire));
        return fn(self, cmd, args...);
    }
    SEL init = sel_registerName("init");
    auto fn = reinterpret_cast<objc::ObjectRef (*)(id, SEL)>(
        class_getInstanceMethod(superclass, init)->imp.load(std::memory_order_acquire));
    return fn(self, init);
}

template <class... A>
objc::ObjectRef giveObject(id self, SEL cmd, A...) {
    recordCall(self, cmd);
    return objc::makeObject(objc::requireClass("NSObject"));
}

template <class... A>
bool giveYes(id self, SEL cmd, A...) {
    recordCall(self, cmd);
    return true;
}

template <class... A>
objc::ObjectRef initialise(id self, SEL cmd, A... args) {
    return superInit(recordCall(self, cmd), self, cmd, args...);
}

template <class... A>
void run(id self, SEL cmd, A...) {
    recordCall(self, cmd);
}

template <class... A>
constexpr AdBehaviour answersObject{AdAnswer::Object, &objc::signatureOf<objc::ObjectRef, A...>(),
                                    &objc::erasedImp<&giveObject<A...>>};
template <class... A>
constexpr AdBehaviour answersYes{AdAnswer::Yes, &objc::signatureOf<bool, A...>(), &objc::erasedImp<&giveYes<A...>>};
template <class... A>
constexpr AdBehaviour initialises{AdAnswer::Initialised, &objc::signatureOf<objc::ObjectRef, A...>(),
                                  &objc::erasedImp<&initialise<A...>>};
template <class... A>
constexpr AdBehaviour runs{AdAnswer::Nothing, &objc::signatureOf<void, A...>(), &objc::erasedImp<&run<A...>>};

}  // namespace host::ad
