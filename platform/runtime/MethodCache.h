#pragma once

// Per-class method caches: open-addressed tables probed without a lock.
//
// A table is filled in place under the runtime lock (an entry is complete
// before its selector is published) and replaced wholesale when the class's
// methods change. A replaced table is freed once no send can still be probing
// it: each thread brackets its probe with a sequence number of its own (odd
// while probing), and the writer, after a process-wide memory barrier, frees a
// retired table once every thread that was probing then has moved on.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Object.h"
#include "Signature.h"

struct objc_method;

struct alignas(32) MethodCacheEntry {
    std::atomic<SEL> sel{nullptr};        // published last, never changed after
    const objc::Signature* sig = nullptr;  // nullptr: the class does not answer sel
    objc::GenericImp imp = nullptr;
    objc_method* method = nullptr;
};

// The entries follow the header in the same allocation, so a probe needs no
// load to find them; each entry sits within one cache line.
struct alignas(32) MethodCache {
    static MethodCache* create(std::size_t capacity);
    static void destroy(const MethodCache* cache);

    std::size_t mask;
    std::size_t used = 0;  // written under the runtime lock only

    MethodCacheEntry* entries() { return reinterpret_cast<MethodCacheEntry*>(this + 1); }
    const MethodCacheEntry* entries() const { return reinterpret_cast<const MethodCacheEntry*>(this + 1); }

    static std::size_t start(SEL sel, std::size_t mask) {
        // Selectors are interned heap records, so their addresses spread well.
        return (reinterpret_cast<std::uintptr_t>(sel) >> 4) & mask;
    }
};

namespace objc::detail {

// One per thread that has sent a message; never freed, reused after the thread ends.
struct CacheReader {
    std::atomic<std::uint64_t> sequence{0};  // odd while probing
    std::atomic<bool> inUse{true};
    CacheReader* next = nullptr;
};

// The calling thread's record; nullptr until its first send takes the slow path.
[[gnu::tls_model("initial-exec")]] extern thread_local constinit CacheReader* currentReader;

// Registers the calling thread as a reader.
CacheReader* registerReader();

// Bracket a probe. The writer's process-wide barrier orders the odd store
// before the probe's loads, so the reader pays no fence of its own.
[[gnu::always_inline]] inline std::uint64_t enterProbe(CacheReader* reader) noexcept {
    std::uint64_t entered = reader->sequence.load(std::memory_order_relaxed) + 1;
    reader->sequence.store(entered, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return entered;
}
[[gnu::always_inline]] inline void leaveProbe(CacheReader* reader, std::uint64_t entered) noexcept {
    reader->sequence.store(entered + 1, std::memory_order_release);
}

// The entry for `sel` in `cache`, or nullptr. Only valid inside a probe.
inline const MethodCacheEntry* findEntry(const MethodCache* cache, SEL sel) {
    if (!cache) return nullptr;
    const std::size_t mask = cache->mask;
    const MethodCacheEntry* entries = cache->entries();
    for (std::size_t i = MethodCache::start(sel, mask);; i = (i + 1) & mask) {
        SEL s = entries[i].sel.load(std::memory_order_acquire);
        if (s == sel) return &entries[i];
        if (!s) return nullptr;
    }
}

}  // namespace objc::detail
