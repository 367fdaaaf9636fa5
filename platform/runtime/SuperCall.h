#pragma once

// What the slot of a hook on an inherited method holds: a call up to the
// superclass's implementation as it is when the slot is called, so a hook
// installed on the superclass later is not missed. A device's substrate makes
// such a function at run time; here each implementation type has a fixed pool
// of them, one per hooked class.

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

#include "Object.h"
#include "Signature.h"

namespace objc::detail {

// Reports, and aborts, when the calling thread does not hold the runtime lock.
void assertRuntimeLocked(const char* what);

// The implementation `sel` has for instances of `cls`, of signature `want`; raises what a send raises.
GenericImp superImp(Class cls, id self, SEL sel, const Signature& want);

template <class F> struct SuperCall;

template <class R, class... A>
struct SuperCall<R (*)(id, SEL, A...)> {
    static constexpr std::size_t kPoolSize = 128;

    // A function that calls up to `superclass`'s current implementation, or
    // nullptr when the pool is used up.
    static GenericImp makeLocked(Class superclass) {
        assertRuntimeLocked("a call-up pool");
        static const auto pool = []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<GenericImp, kPoolSize>{reinterpret_cast<GenericImp>(&call<I>)...};
        }(std::make_index_sequence<kPoolSize>{});
        if (used == kPoolSize) return nullptr;
        targets[used].store(superclass, std::memory_order_release);
        return pool[used++];
    }

private:
    template <std::size_t I>
    static R call(id self, SEL sel, A... a) {
        using Fn = R (*)(id, SEL, A...);
        Class superclass = targets[I].load(std::memory_order_acquire);
        return reinterpret_cast<Fn>(superImp(superclass, self, sel, ImpTraits<Fn>::signature()))(self, sel, a...);
    }

    static inline std::atomic<Class> targets[kPoolSize] = {};
    static inline std::size_t used = 0;
};

}  // namespace objc::detail
