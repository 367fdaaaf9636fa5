#pragma once

// The one way every hook group changes the host: look the class up by name,
// replace a method keeping the host's implementation in its slot, or add a
// method with its type encoding. Nothing is conditional: a class or selector
// the host lacks is left to the hooking call, which changes nothing for it.

#include "platform/runtime/Runtime.h"

namespace vorl {

inline Class hostClass(const char* name) { return objc_getClass(name); }

// A class test by name, as the library makes it of objects it did not create;
// false when no class has that name.
inline bool isKindOf(id obj, const char* className) {
    Class cls = objc_getClass(className);
    return cls && objc::send<bool>(obj, SEL_("isKindOfClass:"), cls);
}
inline Class metaClassOf(Class cls) { return object_getClass(cls); }

template <class F>
void hook(Class cls, const char* selector, F replacement, F* slot) {
    MSHookMessageEx(cls, sel_registerName(selector), replacement, slot);
}

template <class F>
void addMethod(Class cls, const char* selector, F implementation, const char* types) {
    class_addMethod(cls, sel_registerName(selector), implementation, types);
}

}  // namespace vorl
