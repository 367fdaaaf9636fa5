#include "MethodCache.h"

#include <new>

#include "RuntimeInternal.h"

MethodCache* MethodCache::create(std::size_t capacity) {
    void* memory = ::operator new(sizeof(MethodCache) + capacity * sizeof(MethodCacheEntry),
                                  std::align_val_t{alignof(MethodCache)});
    auto* cache = new (memory) MethodCache{capacity};
    for (std::size_t i = 0; i < capacity; ++i) new (&cache->at(i * sizeof(MethodCacheEntry))) MethodCacheEntry;
    return cache;
}

namespace {
// One entry, never filled: every probe of it misses.
struct EmptyCache {
    MethodCache header{1};
    MethodCacheEntry entry;
};
constinit const EmptyCache emptyCache;
}  // namespace

const MethodCache* MethodCache::none() { return &emptyCache.header; }

namespace objc::internal {

namespace {

template <class F>
void forEachEntry(MethodCache& cache, F f) {
    for (std::size_t i = 0; i < cache.capacity(); ++i) f(cache.at(i * sizeof(MethodCacheEntry)));
}

// Whether `cache` holds the very entry (`sel`, `sig`) would make.
bool holdsKey(const MethodCache& cache, SEL sel, const Signature* sig) {
    return detail::probe(&cache, sel,
                         [&](std::uint64_t key, const MethodCacheEntry& e) { return detail::isEntryFor(key, e, sel, sig); });
}

// Fills the first free entry of `sel`'s probe; the caller counts it.
void insertEntry(MethodCache* cache, SEL sel, const Signature* sig, Method m) {
    std::size_t offset = cache->start(sel);
    while (cache->at(offset).key.load(std::memory_order_relaxed)) offset = cache->next(offset);
    MethodCacheEntry& e = cache->at(offset);
    e.method.store(m, std::memory_order_release);
    e.sig.store(sig, std::memory_order_release);
    e.imp.store(m ? m->imp.load(std::memory_order_acquire) : nullptr, std::memory_order_release);
    e.key.store(detail::cacheKey(sel, sig), std::memory_order_release);
}

}  // namespace

void setMethodCacheLocked(Class cls, const MethodCache* cache) {
    assertRuntimeLocked("a class's method cache");
    cls->cache_.store(cache, std::memory_order_release);
}

void cacheLocked(Class cls, SEL sel, const Signature* sig, Method m) {
    assertRuntimeLocked("a class's method cache");
    if (!sel) return;  // its key would be the free one
    ClassData& data = cls->data();
    std::size_t& used = data.cacheUsedLocked();
    const MethodCache* current = cls->methodCache();
    auto* cache = current == MethodCache::none() ? nullptr : const_cast<MethodCache*>(current);
    if (cache && holdsKey(*cache, sel, sig)) return;  // another thread missed at the same time
    if (cache && (used + 1) * 4 <= cache->capacity() * 3) {
        insertEntry(cache, sel, sig, m);
        ++used;
        return;
    }
    std::size_t capacity = cache ? cache->capacity() * 2 : 16;
    MethodCache* grown = MethodCache::create(capacity);
    used = 0;
    if (cache)
        forEachEntry(*cache, [&](const MethodCacheEntry& old) {
            // Retired entries stay behind; the new table has room for them again.
            if (std::uint64_t key = old.key.load(std::memory_order_relaxed); key && key != detail::kRetiredKey) {
                insertEntry(grown, detail::keySelector(key), old.sig.load(std::memory_order_relaxed),
                            old.method.load(std::memory_order_relaxed));
                ++used;
            }
        });
    insertEntry(grown, sel, sig, m);
    ++used;
    setMethodCacheLocked(cls, grown);
    // A send may still be probing the smaller table; nothing writes it again.
    if (cache) data.outgrownCachesLocked().push_back(cache);
}

void refreshCachesLocked(Class cls, SEL sel) {
    assertRuntimeLocked("a class's method cache");
    const MethodCache* current = cls->methodCache();
    if (current != MethodCache::none()) {
        Method now = findInChainLocked(cls, sel);
        forEachEntry(*const_cast<MethodCache*>(current), [&](MethodCacheEntry& e) {
            const std::uint64_t key = e.key.load(std::memory_order_relaxed);
            if (!key || key == detail::kRetiredKey || detail::keySelector(key) != sel) return;
            const Signature* sig = e.sig.load(std::memory_order_relaxed);
            if (sig && now && sameSignature(*now->sig, *sig)) {
                e.method.store(now, std::memory_order_release);
                e.imp.store(now->imp.load(std::memory_order_acquire), std::memory_order_release);
            } else {
                // Its key stays taken: a send that read it may still call what the entry held.
                e.key.store(detail::kRetiredKey, std::memory_order_release);
            }
        });
    }
    for (Class sub : cls->data().subclassesLocked()) refreshCachesLocked(sub, sel);
}

}  // namespace objc::internal
