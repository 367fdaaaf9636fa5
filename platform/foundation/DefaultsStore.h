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
    bool boolForKey(const void* keyObject, std::string_view key) noexcept;
    // Any thread. The stored value itself: values are immutable.
    objc::ObjectRef objectForKey(std::string_view key) const;
    // Any thread. `value` must be immutable; nil removes the key.
    void set(std::string_view key, objc::ObjectRef value);

    // Changes so far; grows with every set.
    uint64_t version() const;
    // The stored values as an immutable dictionary, keys in the order they were
    // first stored, with the version they show.
    objc::Ref<NSDictionary> snapshot(uint64_t* version) const;

    // What a value reads as a bool: a number's truth, or a text of YES, true or 1.
    static bool truthOf(id value);

private:
    struct Cell;
    struct Table;
    const Cell* find(std::string_view key, std::size_t hash) const noexcept;
    const Cell* cellForReading(std::string_view key) noexcept;
    Cell* makeCell(std::string_view key, std::size_t hash);  // under lock_
    void insert(Cell* cell);

    static constexpr std::size_t kMemoSlots = 256;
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
