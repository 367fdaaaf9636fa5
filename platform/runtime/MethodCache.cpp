#include "MethodCache.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <new>
#include <vector>

#include "RuntimeInternal.h"

MethodCache* MethodCache::create(std::size_t capacity) {
    void* memory = ::operator new(sizeof(MethodCache) + capacity * sizeof(MethodCacheEntry), std::align_val_t{alignof(MethodCache)});
    auto* cache = new (memory) MethodCache{capacity - 1};
    for (std::size_t i = 0; i < capacity; ++i) new (cache->entries() + i) MethodCacheEntry;
    return cache;
}

void MethodCache::destroy(const MethodCache* cache) {
    // Entries and header are trivially destructible.
    ::operator delete(const_cast<MethodCache*>(cache), std::align_val_t{alignof(MethodCache)});
}

namespace objc::detail {

thread_local constinit CacheReader* currentReader = nullptr;

namespace {

std::mutex& readersLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::atomic<CacheReader*>& firstReader() {
    static std::atomic<CacheReader*> first{nullptr};
    return first;
}

// Gives the thread's record back when the thread ends.
struct ReaderRelease {
    ~ReaderRelease() {
        if (CacheReader* reader = currentReader) {
            currentReader = nullptr;
            reader->inUse.store(false, std::memory_order_release);
        }
    }
};

}  // namespace

CacheReader* registerReader() {
    if (currentReader) return currentReader;
    static thread_local ReaderRelease release;
    (void)&release;
    std::lock_guard guard(readersLock());
    CacheReader* reader = nullptr;
    for (CacheReader* r = firstReader().load(std::memory_order_acquire); r && !reader; r = r->next) {
        bool free = false;
        // An even sequence is kept: a writer's snapshot of it stays valid.
        if (!r->inUse.load(std::memory_order_acquire) && r->inUse.compare_exchange_strong(free, true)) reader = r;
    }
    if (!reader) {
        reader = new CacheReader;
        reader->next = firstReader().load(std::memory_order_relaxed);
        firstReader().store(reader, std::memory_order_release);
    }
    currentReader = reader;
    return reader;
}

}  // namespace objc::detail

namespace objc::internal {

namespace {

using detail::CacheReader;

// Makes every running thread's earlier stores visible, so readers need no fence.
bool heavyBarrier() {
    static const bool available = syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return available && syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
}

// A replaced cache and, for each reader that was probing when it was replaced,
// the sequence it was probing under.
struct Retired {
    const MethodCache* cache;
    std::vector<std::pair<const CacheReader*, std::uint64_t>> probing;
};

std::vector<Retired>& retired() {
    static auto* list = new std::vector<Retired>;
    return *list;
}

bool stillProbing(const Retired& r) {
    for (auto& [reader, sequence] : r.probing)
        if (reader->sequence.load(std::memory_order_acquire) == sequence) return true;
    return false;
}

}  // namespace

void retireCaches(std::vector<const MethodCache*> caches) {
    std::erase(caches, nullptr);
    if (caches.empty()) return;
    // Without the barrier no reader's progress can be trusted: the caches are kept.
    if (!heavyBarrier()) return;
    std::vector<std::pair<const CacheReader*, std::uint64_t>> probing;
    for (CacheReader* reader = detail::firstReader().load(std::memory_order_acquire); reader; reader = reader->next) {
        std::uint64_t sequence = reader->sequence.load(std::memory_order_acquire);
        if (sequence & 1) probing.emplace_back(reader, sequence);
    }
    auto& list = retired();
    std::erase_if(list, [](const Retired& old) {
        if (stillProbing(old)) return false;
        MethodCache::destroy(old.cache);
        return true;
    });
    for (const MethodCache* cache : caches) {
        if (probing.empty()) MethodCache::destroy(cache);
        else list.push_back({cache, probing});
    }
}

std::size_t retiredCachesPending() { return retired().size(); }

namespace {

void insertEntry(MethodCache* cache, SEL sel, Method m) {
    std::size_t i = MethodCache::start(sel, cache->mask);
    while (cache->entries()[i].sel.load(std::memory_order_relaxed)) i = (i + 1) & cache->mask;
    MethodCacheEntry& e = cache->entries()[i];
    e.method = m;
    e.sig = m ? m->sig : nullptr;
    e.imp = m ? m->imp.load(std::memory_order_acquire) : nullptr;
    e.sel.store(sel, std::memory_order_release);
    ++cache->used;
}

}  // namespace

void cacheLocked(Class cls, SEL sel, Method m) {
    auto* cache = const_cast<MethodCache*>(cls->cache.load(std::memory_order_relaxed));
    if (cache && (cache->used + 1) * 4 <= (cache->mask + 1) * 3) {
        insertEntry(cache, sel, m);
        return;
    }
    std::size_t capacity = cache ? (cache->mask + 1) * 2 : 16;
    MethodCache* grown = MethodCache::create(capacity);
    if (cache)
        for (std::size_t i = 0; i <= cache->mask; ++i) {
            const MethodCacheEntry& old = cache->entries()[i];
            if (SEL s = old.sel.load(std::memory_order_relaxed)) insertEntry(grown, s, old.method);
        }
    insertEntry(grown, sel, m);
    cls->cache.store(grown, std::memory_order_release);
    retireCaches({cache});
}

namespace {
void unpublishCaches(Class cls, std::vector<const MethodCache*>& out) {
    out.push_back(cls->cache.exchange(nullptr, std::memory_order_acq_rel));
    for (Class sub : cls->subclasses) unpublishCaches(sub, out);
}
}  // namespace

void flushCaches(Class cls) {
    std::vector<const MethodCache*> replaced;
    unpublishCaches(cls, replaced);
    retireCaches(std::move(replaced));
}

}  // namespace objc::internal
