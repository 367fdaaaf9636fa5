#pragma once

// The values of one user-defaults instance, in memory.
//
// A switch is read on every hooked call, from any thread, so a bool read takes
// no lock and touches no reference count, and costs the same with ten keys or
// ten thousand: each key ever stored has a cell that every set updates in
// place, found through an open-addressed table that readers probe without
// locking. A key read through a message is remembered by the address of its
// key object, so reading the same key again neither hashes nor probes. Cells
// and outgrown tables are kept as long as the store, so a reader never meets
// freed memory; what that keeps is bounded by the number of keys ever stored
// or read (a grown table is at most as large as all the earlier ones).

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "NSDictionary.h"

namespace platform {

class DefaultsStore {
public:
    DefaultsStore();
    ~DefaultsStore();
    DefaultsStore(const DefaultsStore&) = delete;
    DefaultsStore& operator=(const DefaultsStore&) = delete;

    // Any thread, without a lock. Absent reads false.
    bool boolForKey(std::string_view key) const noexcept;
    // The same for the key's text as held by `keyObject`: after the first read of
    // a key (which may take the lock once to give an absent key its cell), no lock
    // and no hashing.
    bool boolForKey(const void* keyObject, std::string_view key) noexcept {
        const Cell* cell = remembered(keyObject, key);
        return cell ? cell->on.load(std::memory_order_relaxed) : boolForNewKey(keyObject, key);
    }
    // Any thread. The flag that holds `key`'s truth, updated in place by every
    // set, for a reader that keeps it and reads it live; the key gets a cell when
    // absent. Valid as long as the store; nullptr when no cell can be given.
    const std::atomic<bool>* liveBool(std::string_view key) noexcept {
        const Cell* cell = cellForReading(key);
        return cell ? &cell->on : nullptr;
    }
    // Any thread. The stored value itself: values are immutable.
    objc::ObjectRef objectForKey(std::string_view key) const;
    // Any thread. `value` must be immutable; nil removes the key.
    void set(std::string_view key, objc::ObjectRef value);
    // Any thread. A bool, as a switch flip stores it: kept in the cell itself,
    // with no object to retain or release, the cell found by `keyObject` as a read finds it.
    void setBool(const void* keyObject, std::string_view key, bool on);

    // Changes so far; grows with every set.
    uint64_t version() const;
    // The stored values as an immutable dictionary, keys in the order they were
    // first stored, with the version they show.
    objc::Ref<NSDictionary> snapshot(uint64_t* version) const;

    // What a value reads as a bool: a number's truth, or a text of YES, true or 1.
    static bool truthOf(id value);

private:
    // Inline, as the read of every hooked call: the fields a read needs.
    struct Cell {
        Cell(std::string_view k, std::size_t h) : key(k), hash(h) {}
        const std::string key;
        const std::size_t hash;
        std::atomic<bool> on{false};
        objc::ObjectRef value;  // under lock_; nil once removed (or never stored)
        bool holdsBool = false;  // under lock_: the value is `on` itself, `value` is nil
    };
    struct Table;
    static constexpr std::size_t kMemoSlots = 256;
    // The cell `keyObject` last found, checked by text, so another object at a
    // freed key's address is no danger.
    const Cell* remembered(const void* keyObject, std::string_view key) const noexcept {
        static_assert(kMemoSlots == 1 << 8);
        const Cell* cell = memoSlot(keyObject).load(std::memory_order_acquire);
        return cell && sameText(cell->key, key) ? cell : nullptr;
    }
    std::atomic<const Cell*>& memoSlot(const void* keyObject) const noexcept {
        auto address = reinterpret_cast<std::uintptr_t>(keyObject);
        return memo_[(address * 0x9E3779B97F4A7C15ull) >> (64 - 8)];
    }
    // Keys are short: compared a word at a time, inline, rather than through memcmp.
    static bool sameText(const std::string& held, std::string_view key) noexcept {
        std::size_t n = key.size();
        if (held.size() != n) return false;
        const char* a = held.data();
        const char* b = key.data();
        if (n < 8) return std::memcmp(a, b, n) == 0;
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (word(a + i) != word(b + i)) return false;
        return word(a + n - 8) == word(b + n - 8);
    }
    static uint64_t word(const char* p) noexcept {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    bool boolForNewKey(const void* keyObject, std::string_view key) noexcept;
    const Cell* find(std::string_view key, std::size_t hash) const noexcept;
    const Cell* cellForReading(std::string_view key) noexcept;
    static objc::ObjectRef valueOf(const Cell& cell);  // under lock_
    Cell* makeCell(std::string_view key, std::size_t hash);  // under lock_
    void insert(Cell* cell);

    // Absent keys given a cell when read; past this, they are looked up each time.
    static constexpr std::size_t kReadOnlyCellLimit = 1024;

    mutable std::mutex lock_;  // writers, and readers of whole values
    std::atomic<const Table*> table_;
    std::vector<std::unique_ptr<Cell>> cells_;    // in the order first stored
    std::vector<std::unique_ptr<Table>> tables_;  // the current one last
    uint64_t version_ = 0;
    std::size_t readOnlyCells_ = 0;
    std::unique_ptr<std::atomic<const Cell*>[]> memo_;  // by key object address
};

}  // namespace platform
