#pragma once

// Per-class method caches: open-addressed tables probed without a lock and
// without a store.
//
// A table is filled in place under the runtime lock (an entry's parts are
// stored before its selector). A send reads the table's generation before and
// after its probe: when the class's methods change, its table is emptied in
// place under a new generation, so a probe that raced with the change sees it
// and takes the slow path. A table that grows is replaced by one twice its
// size; the smaller one is kept with the class for good (a send may still be
// reading it, and nothing ever writes it again), which bounds what is kept to
// the size of the class's own table.
//
// How full a table is belongs to its class's record (ClassLayout.h), under the
// runtime lock; a table holds only what a probe reads.
//
// An entry answers a selector sent with one signature: the key is the
// selector's address with the signature's 16-bit code above it (Signature.h),
// so a send finds its entry with one compare, and a send of other types falls
// to the slow path, which checks and raises. A signature too long for a code
// is keyed by the selector alone and its record is compared too; so is an
// entry that says the class does not answer the selector (no record).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Object.h"
#include "Signature.h"

struct objc_method;

// Every part is atomic: a probe may read an entry while the table is emptied.
// The writer stores with release, so a probe that reads a part written after a
// change also reads the change's generation.
struct alignas(32) MethodCacheEntry {
    std::atomic<std::uint64_t> key{0};                 // stored last; 0: free
    std::atomic<const objc::Signature*> sig{nullptr};  // nullptr: the class does not answer the selector
    std::atomic<objc::GenericImp> imp{nullptr};
    std::atomic<objc_method*> method{nullptr};
};

namespace objc::detail {

// Selector records lie below 2^48 (the runtime checks as it makes them), which
// leaves the key's top 16 bits to the signature's code.
constexpr int kCodeShift = 48;
constexpr std::uint64_t kSelectorBits = (std::uint64_t{1} << kCodeShift) - 1;

inline std::uint64_t cacheKey(SEL sel, std::uint16_t code) {
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(sel)) | std::uint64_t{code} << kCodeShift;
}
inline SEL keySelector(std::uint64_t key) {
    return reinterpret_cast<SEL>(static_cast<std::uintptr_t>(key & kSelectorBits));
}
// The key of an entry for `sel` answered with `sig` (nullptr: not answered).
// Only an answered entry has a record, so a key with a code always has its method.
inline std::uint64_t cacheKey(SEL sel, const objc::Signature* sig) { return cacheKey(sel, sig ? sig->code : 0); }

}  // namespace objc::detail

// The entries follow the header in the same allocation, so a probe needs no
// load to find them; each entry sits within one cache line. A class without a
// table has the shared empty one, so a probe need not test for none.
struct alignas(32) MethodCache {
    static MethodCache* create(std::size_t capacity);
    static const MethodCache* none();
    constexpr explicit MethodCache(std::size_t capacity)
        : shape((capacity - 1) * sizeof(MethodCacheEntry)) {}

    // One load gives a probe both what it needs to find an entry and what it
    // checks afterwards: the low 32 bits are the mask of an entry's byte
    // offset, the high 32 the generation, advanced each time the table is
    // emptied (a probe would have to stall through 2^32 of them to be fooled).
    std::atomic<std::uint64_t> shape;

    static constexpr std::uint64_t kGeneration = std::uint64_t{1} << 32;

    std::size_t capacity() const {
        return (static_cast<std::uint32_t>(shape.load(std::memory_order_relaxed)) / sizeof(MethodCacheEntry)) + 1;
    }
    // Where a probe for `sel` starts. Selectors are interned heap records made
    // at a fixed stride, so their low address bits repeat with it (every other
    // entry of a small table would be left unused); a multiply mixes them.
    static std::uint32_t start(SEL sel, std::uint64_t shape) {
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15;  // 2^64 over the golden ratio
        return static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(sel) * kMix) >> 32) &
               static_cast<std::uint32_t>(shape);
    }
    static std::uint32_t next(std::uint32_t offset, std::uint64_t shape) {
        return (offset + static_cast<std::uint32_t>(sizeof(MethodCacheEntry))) & static_cast<std::uint32_t>(shape);
    }
    const MethodCacheEntry& at(std::uint32_t offset) const {
        return *reinterpret_cast<const MethodCacheEntry*>(reinterpret_cast<const char*>(this + 1) + offset);
    }
    MethodCacheEntry& at(std::uint32_t offset) {
        return *reinterpret_cast<MethodCacheEntry*>(reinterpret_cast<char*>(this + 1) + offset);
    }
};

namespace objc::detail {

// An entry copied out of a table.
struct FoundEntry {
    bool found = false;
    const objc::Signature* sig = nullptr;
    objc::GenericImp imp = nullptr;
    objc_method* method = nullptr;
};

// Walks the probe for `sel` in `cache` (its shape read once, as `shape`) to the
// first entry `match(key, entry)` accepts; a free entry ends it.
template <class Match>
const MethodCacheEntry* probe(const MethodCache* cache, SEL sel, std::uint64_t shape, Match match) {
    std::uint32_t offset = MethodCache::start(sel, shape);
    for (std::uint32_t left = static_cast<std::uint32_t>(shape) / sizeof(MethodCacheEntry) + 1; left;
         --left, offset = MethodCache::next(offset, shape)) {
        const MethodCacheEntry& entry = cache->at(offset);
        const std::uint64_t key = entry.key.load(std::memory_order_acquire);
        if (!key) return nullptr;
        if (match(key, entry)) return &entry;
    }
    return nullptr;
}

// Whether the entry with `key` is the one for `sel` sent with `sig` (nullptr:
// the one saying the class does not answer `sel`): its key, and where the
// key holds no code, its record too.
inline bool isEntryFor(std::uint64_t key, const MethodCacheEntry& entry, SEL sel, const objc::Signature* sig) {
    return key == cacheKey(sel, sig) && ((sig && sig->code) || entry.sig.load(std::memory_order_acquire) == sig);
}

// The first entry for `sel` in `cache` for signature `sig` (any entry for
// `sel` when nullptr), copied out, or nothing. The copy is checked against the
// table's generation, so it is a consistent view of some moment during the call.
inline FoundEntry findEntry(const MethodCache* cache, SEL sel, const objc::Signature* sig = nullptr) {
    const std::uint64_t shape = cache->shape.load(std::memory_order_acquire);
    const MethodCacheEntry* entry = probe(cache, sel, shape, [&](std::uint64_t key, const MethodCacheEntry& e) {
        return sig ? isEntryFor(key, e, sel, sig) : keySelector(key) == sel;
    });
    if (!entry) return {};
    FoundEntry found{true, entry->sig.load(std::memory_order_acquire), entry->imp.load(std::memory_order_acquire),
                     entry->method.load(std::memory_order_acquire)};
    if (cache->shape.load(std::memory_order_relaxed) != shape) return {};
    return found;
}

}  // namespace objc::detail
