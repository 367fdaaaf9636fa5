#pragma once

// The one way every hook group changes the host: look the class up by name,
// replace a method keeping the host's implementation in its slot, or add a
// method with its type encoding. Nothing is conditional: a class or selector
// the host lacks is left to the hooking call, which changes nothing for it.
//
// A group declares each replacement once, named after the host class and the
// selector it replaces (colons become underscores), and installs a list:
//
//   VORL_HOOK(void, FBSnacksBucketViewController, mediaViewDidPlayToEnd_, id mediaView) {
//       orig(self, cmd, mediaView);  // the host's implementation, from the slot
//   }
//   constexpr vorl::Installation kInstallations[] = {
//       VORL_REPLACE(FBSnacksBucketViewController, "mediaViewDidPlayToEnd:", mediaViewDidPlayToEnd_),
//   };

#include <cstring>
#include <span>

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

// One row of a group's list: a replaced or an added method of a host class.
struct Installation {
    const char* className;
    const char* selector;
    void (*install)(Class cls, const char* selector, const char* types);
    const char* types = nullptr;  // added methods only
};

template <auto Replacement, auto Slot>
void replaceWith(Class cls, const char* selector, const char*) {
    hook(cls, selector, Replacement, Slot);
}

template <auto Implementation>
void addWith(Class cls, const char* selector, const char* types) {
    addMethod(cls, selector, Implementation, types);
}

// Installs the rows in order; each class is looked up once, just before its rows.
inline void install(std::span<const Installation> rows) {
    const char* currentName = nullptr;
    Class cls = nullptr;
    for (const Installation& row : rows) {
        if (!currentName || std::strcmp(row.className, currentName) != 0) {
            currentName = row.className;
            cls = hostClass(row.className);
        }
        row.install(cls, row.selector, row.types);
    }
}

}  // namespace vorl

// The replacement of `-[cls selector]` as `cls_name::replacement`, with its
// host-implementation slot `cls_name::orig`; the body follows.
#define VORL_HOOK(R, cls, name, ...)                                \
    namespace cls##_##name {                                        \
        R replacement(id self, SEL cmd __VA_OPT__(, ) __VA_ARGS__); \
        constinit decltype(&replacement) orig = nullptr;            \
    }                                                               \
    R cls##_##name::replacement(id self, SEL cmd __VA_OPT__(, ) __VA_ARGS__)

#define VORL_REPLACE(cls, selector, name) \
    vorl::Installation { #cls, selector, &vorl::replaceWith < &cls##_##name::replacement, &cls##_##name::orig> }

#define VORL_ADD(cls, selector, implementation, types) \
    vorl::Installation { #cls, selector, &vorl::addWith < implementation>, types }
