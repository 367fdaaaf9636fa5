#pragma once

// Not part of the public face: what the inline send of Runtime.h reads. A
// class object as a send sees it (the method cache it probes without a lock),
// argument and result normalisation, and the probe of the cached send. The
// rest of a class's record is the runtime's own (ClassLayout.h).

#include <atomic>
#include <string>
#include <type_traits>

#include "MethodCache.h"
#include "Object.h"
#include "Signature.h"

struct objc_method;
const char* sel_getName(SEL sel);

namespace objc::internal {
class ClassData;
void setMethodCacheLocked(Class cls, const MethodCache* cache);
}  // namespace objc::internal

// Class objects are objects too: their isa is the meta-class. The cache sits
// in the class object itself, so a send reaches it in one load from the isa.
struct objc_class : objc_object {
    explicit objc_class(objc::internal::ClassData* data) : data_(data) {}
    // Read without a lock; replaced under the runtime lock when it grows.
    const MethodCache* methodCache() const { return cache_.load(std::memory_order_acquire); }
    objc::internal::ClassData& data() const { return *data_; }

private:
    friend void objc::internal::setMethodCacheLocked(Class cls, const MethodCache* cache);
    std::atomic<const MethodCache*> cache_{MethodCache::none()};
    objc::internal::ClassData* const data_;
};

namespace objc::detail {

template <class T, class = void> struct ArgNorm { using type = T; };
template <class T>
struct ArgNorm<T*, std::enable_if_t<std::is_base_of_v<objc_object, T>>> { using type = id; };
template <class T> struct ArgNorm<Ref<T>> { using type = id; };
template <> struct ArgNorm<std::nullptr_t> { using type = id; };
template <> struct ArgNorm<SEL> { using type = SEL; };  // a selector record is opaque
template <> struct ArgNorm<int> { using type = long; };
template <> struct ArgNorm<long long> { using type = long; };
template <> struct ArgNorm<unsigned> { using type = unsigned long; };
template <> struct ArgNorm<float> { using type = double; };
template <> struct ArgNorm<char*> { using type = const char*; };
template <std::size_t N> struct ArgNorm<char[N]> { using type = const char*; };
template <class T> using ArgNormT = typename ArgNorm<std::remove_cvref_t<T>>::type;

template <class T> struct ResultNorm { using type = T; };
template <class T> struct ResultNorm<Ref<T>> { using type = ObjectRef; };

template <class A>
ArgNormT<A> normArg(A&& a) {
    using N = ArgNormT<A>;
    if constexpr (std::is_same_v<N, id>) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, std::nullptr_t>) return nullptr;
        else return static_cast<id>(a);
    } else {
        return static_cast<N>(a);
    }
}

template <class R>
R convertResult(ObjectRef&& r, SEL sel) {
    using T = std::remove_pointer_t<decltype(R().get())>;
    if constexpr (std::is_same_v<T, objc_object>) {
        return std::move(r);
    } else {
        if (!r) return nullptr;
        if (auto* t = dynamic_cast<T*>(r.get())) {
            r.leak();
            return R::adopt(t);
        }
        throw SignatureMismatch(std::string("result of ") + sel_getName(sel) +
                                " is not of the expected class");
    }
}

// Out of line, in the runtime: the implementation of `sel` for `self` when the
// cache has no entry keyed by `sel` and this signature: the probe again
// (another thread may have filled it since), then the method tables; raises
// what a failed send raises.
[[gnu::noinline, gnu::cold]] GenericImp impSlow(id self, SEL sel, const Signature& want);

// Out of line: the send through the runtime's slow path.
template <class RN, class... A>
[[gnu::noinline, gnu::cold]] RN dispatchSlow(id self, SEL sel, A... a) {
    using Fn = RN (*)(id, SEL, A...);
    return reinterpret_cast<Fn>(impSlow(self, sel, ImpTraits<Fn>::signature()))(self, sel, a...);
}

// Out of line, beside the caller: the send when neither of the first two
// entries of the probe is the one. Most often other selectors have taken those
// places and the entry is further on, so the whole probe comes before the
// runtime's slow path. Both ways out are tail calls, so a hit here needs no
// stack frame.
template <class RN, class... A>
[[gnu::noinline]] RN dispatchOn(id self, SEL sel, A... a) {
    using Fn = RN (*)(id, SEL, A...);
    constexpr const Signature* sig = &ImpTraits<Fn>::signature();
    // An entry for a signature always has its method (see cacheKey).
    if (const MethodCacheEntry* entry =
            probe(self->isa->methodCache(), sel,
                  [sel](std::uint64_t key, const MethodCacheEntry& e) { return isEntryFor(key, e, sel, sig); }))
        return reinterpret_cast<Fn>(entry->imp.load(std::memory_order_acquire))(self, sel, a...);
    return dispatchSlow<RN, A...>(self, sel, a...);
}

// Calls the implementation of `sel` for `self`: the entry where the cache's
// probe for `sel` starts, or the one after it (where a selector goes when
// another took its place first), when it is keyed by `sel` and this
// signature, and the call; the rest of the probe, and what a miss does, out
// of line. The probe stores nothing (see MethodCache.h). Each miss branches
// away, so that a hit on the first entry runs straight through to its call
// (the compares are written out here: a test through a function loses that hint).
template <class RN, class... A>
[[gnu::always_inline]] inline RN dispatch(id self, SEL sel, A... a) {
    using Fn = RN (*)(id, SEL, A...);
    constexpr const Signature& sig = ImpTraits<Fn>::signature();
    const std::uint64_t want = cacheKey(sel, sig.code);
    const MethodCache* cache = self->isa->methodCache();
    const std::size_t offset = cache->start(sel);
    const MethodCacheEntry* entry = &cache->at(offset);
    if (__builtin_expect(entry->key.load(std::memory_order_acquire) != want, 0)) {
        entry = &cache->at(cache->next(offset));
        if (__builtin_expect(entry->key.load(std::memory_order_acquire) != want, 0))
            return dispatchOn<RN, A...>(self, sel, a...);
    }
    if constexpr (sig.code == 0) {
        if (__builtin_expect(entry->sig.load(std::memory_order_acquire) != &sig, 0))
            return dispatchOn<RN, A...>(self, sel, a...);
    }
    return reinterpret_cast<Fn>(entry->imp.load(std::memory_order_acquire))(self, sel, a...);
}

// The method tables, walked under the runtime lock; what they find is cached.
objc_method* lookupMethodSlow(Class cls, SEL sel);

// The method `cls` answers `sel` with, or nullptr: from the cache when it
// knows (an entry without a method: known to be absent), else the tables.
inline objc_method* lookupMethod(Class cls, SEL sel) {
    if (FoundEntry e = findEntry(cls->methodCache(), sel); e.found) return e.method;
    return lookupMethodSlow(cls, sel);
}

}  // namespace objc::detail
