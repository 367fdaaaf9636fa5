#pragma once

// Per-class method caches: open-addressed tables probed without a lock and
// without a store.
//
// A table is filled under the runtime lock (an entry's parts are stored before
// its key) and an entry, once keyed, is never given to another selector or
// signature: a send may hold it between reading its key and calling its
// implementation. When a class's method for a selector changes, that
// selector's entries in the class's table and those of its subclasses are
// brought up to date in place: a new implementation of the same signature
// replaces the old one (a send racing with the change calls one or the
// other), and an entry that no longer holds is retired, its key set to one no
// send looks for. A table that grows is replaced by one twice its size; the
// smaller one is kept with the class for good (a send may still be reading
// it), which bounds what is kept to the size of the class's own table.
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

// Every part is atomic: a probe may read an entry while it is brought up to
// date. The writer stores with release: a probe that reads a new
// implementation also sees what was written before it (a hook's slot).
struct alignas(32) MethodCacheEntry {
    std::atomic<std::uint64_t> key{0};                 // stored last; 0: free; kRetiredKey: retired
    std::atomic<const objc::Signature*> sig{nullptr};  // nullptr: the class does not answer the selector
    std::atomic<objc::GenericImp> imp{nullptr};
    std::atomic<objc_method*> method{nullptr};
};

namespace objc::detail {

// Selector records lie below 2^48 (the runtime checks as it makes them), which
// leaves the key's top 16 bits to the signature's code.
constexpr int kCodeShift = 48;
constexpr std::uint64_t kSelectorBits = (std::uint64_t{1} << kCodeShift) - 1;
// The key of a retired entry: no selector record lies at address 1, and it is
// not the free key, so a probe goes on past it.
constexpr std::uint64_t kRetiredKey = 1;

// An add rather than an or (the same, as the parts do not overlap): a send
// makes it with one instruction.
inline std::uint64_t cacheKey(SEL sel, std::uint16_t code) {
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(sel)) + (std::uint64_t{code} << kCodeShift);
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
        : mask(static_cast<std::uint32_t>((capacity - 1) * sizeof(MethodCacheEntry))) {}

    // The mask of an entry's byte offset; fixed for the table's life.
    const std::uint32_t mask;

    std::size_t capacity() const { return mask / sizeof(MethodCacheEntry) + 1; }
    // Where a probe for `sel` starts. Selectors are interned heap records made
    // at a fixed stride, so their low address bits repeat with it (every other
    // entry of a small table would be left unused); a multiply mixes them.
    std::size_t start(SEL sel) const {
        constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15;  // 2^64 over the golden ratio
        return ((reinterpret_cast<std::uintptr_t>(sel) * kMix) >> 32) & mask;
    }
    std::size_t next(std::size_t offset) const { return (offset + sizeof(MethodCacheEntry)) & mask; }
    const MethodCacheEntry& at(std::size_t offset) const {
        return *reinterpret_cast<const MethodCacheEntry*>(reinterpret_cast<const char*>(this + 1) + offset);
    }
    MethodCacheEntry& at(std::size_t offset) {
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

// Walks the probe for `sel` in `cache` to the first entry `match(key, entry)`
// accepts; a free entry ends it.
template <class Match>
const MethodCacheEntry* probe(const MethodCache* cache, SEL sel, Match match) {
    std::size_t offset = cache->start(sel);
    for (std::size_t left = cache->capacity(); left; --left, offset = cache->next(offset)) {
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
// `sel` when nullptr), copied out, or nothing. While the entry is brought up
// to date its method and implementation may come from either side of the change.
inline FoundEntry findEntry(const MethodCache* cache, SEL sel, const objc::Signature* sig = nullptr) {
    const MethodCacheEntry* entry = probe(cache, sel, [&](std::uint64_t key, const MethodCacheEntry& e) {
        return sig ? isEntryFor(key, e, sel, sig) : keySelector(key) == sel;
    });
    if (!entry) return {};
    return {true, entry->sig.load(std::memory_order_acquire), entry->imp.load(std::memory_order_acquire),
            entry->method.load(std::memory_order_acquire)};
}

}  // namespace objc::detail
