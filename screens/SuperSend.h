#pragma once

// A message to the implementation the superclass of `cls` has now (a hook on
// it included), as an override calls its inherited method.

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SuperCall.h"

namespace vorl {

template <class R, class... A>
R sendSuper(Class cls, id self, SEL cmd, A... args) {
    using Fn = R (*)(id, SEL, A...);
    auto imp = reinterpret_cast<Fn>(
        objc::detail::superImp(class_getSuperclass(cls), self, cmd, objc::ImpTraits<Fn>::signature()));
    return imp(self, cmd, args...);
}

}  // namespace vorl
