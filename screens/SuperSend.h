#pragma once

// `[super sel]` from a method of a class the library defines: runs the
// implementation that `cls`'s superclass has for `sel` on `self`. The types
// are those of the implementation (id, bool, long, double, ObjectRef...).

#include "platform/runtime/Runtime.h"

namespace vorl {

template <class R = void, class... A>
R sendSuper(Class cls, id self, SEL sel, A... args) {
    using Fn = R (*)(id, SEL, A...);
    auto imp = objc::detail::superImp(class_getSuperclass(cls), self, sel, objc::ImpTraits<Fn>::signature());
    return reinterpret_cast<Fn>(imp)(self, sel, args...);
}

}  // namespace vorl
