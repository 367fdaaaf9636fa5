/*
 * Holds one defaults instance's values in cells that cells_ owns and that an open-addressed table
 * of atomic cell pointers indexes; readers probe that table with no lock. Writers (set, setBool,
 * and cellForReading for an absent key) hold lock_, append a cell and insert it into the current
 * table. A table that would pass half full is replaced by one twice its size, published through
 * table_; every earlier table stays in tables_. Bool reads load a cell's `on` flag, while
 * whole-value reads (objectForKey, snapshot) take lock_. A memo indexed by key-object address
 * keeps the cell each key object last found.
 */
#include "DefaultsStore.h"

#include <functional>

#include "NSNumber.h"
#include "NSString.h"

namespace platform {

// Open addressing, at most half full, so every probe meets an empty slot.
struct DefaultsStore::Table {
    // `capacity` must be a power of two for `mask` to work; the trailing () starts every slot as
    // nullptr.
    explicit Table(std::size_t capacity) : mask(capacity - 1), slots(new std::atomic<const Cell*>[capacity]()) {}
    const std::size_t mask;
    const std::unique_ptr<std::atomic<const Cell*>[]> slots;
    std::size_t used = 0;  // under lock_

    void put(const Cell* cell) {
        // Linear probing with no duplicate check: the caller must know the key is not present, and
        // insert guarantees a free slot exists.
        std::size_t i = cell->hash & mask;
        while (slots[i].load(std::memory_order_relaxed)) i = (i + 1) & mask;
        // Release: a reader that finds the cell sees its key.
        slots[i].store(cell, std::memory_order_release);
        // insert reads this count to decide when to grow.
        ++used;
    }
};

namespace {
// find and put must use this same hash, or a stored cell is never found.
std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

// Shared numbers for bools kept without an object, made once as the platform's own constants.
id boolNumber(bool on) {
    // Leaked, so the numbers outlive every store; static-local initialisation makes the first
    // concurrent calls create them only once.
    static id const yes = NSNumber::make(true).leak();
    static id const no = NSNumber::make(false).leak();
    return on ? yes : no;
}
}  // namespace

// Every memo slot starts as nullptr; the first table has 16 slots.
DefaultsStore::DefaultsStore() : memo_(new std::atomic<const Cell*>[kMemoSlots]()) {
    tables_.push_back(std::make_unique<Table>(16));
    // Release pairs with the acquire load in find, so a reader sees the table's empty slots.
    table_.store(tables_.back().get(), std::memory_order_release);
}

DefaultsStore::~DefaultsStore() = default;

// Text matches only exactly and case-sensitively: "YES" reads true, "yes" reads false. Nil and any
// other type read false.
bool DefaultsStore::truthOf(id value) {
    if (auto* n = objc::as<NSNumber>(value)) return n->boolValue();
    if (auto* s = objc::as<NSString>(value)) return s->text == "YES" || s->text == "true" || s->text == "1";
    return false;
}

// The probe always ends because a table is never more than half full. A reader holding an older
// table can miss a cell added to a newer one and return nullptr, so writers search again under
// lock_.
const DefaultsStore::Cell* DefaultsStore::find(std::string_view key, std::size_t hash) const noexcept {
    const Table* table = table_.load(std::memory_order_acquire);
    for (std::size_t i = hash & table->mask;; i = (i + 1) & table->mask) {
        const Cell* cell = table->slots[i].load(std::memory_order_acquire);
        if (!cell) return nullptr;
        // The hash is compared first, so most mismatches skip the string comparison.
        if (cell->hash == hash && cell->key == key) return cell;
    }
}

bool DefaultsStore::boolForKey(std::string_view key) const noexcept {
    const Cell* cell = find(key, hashOf(key));
    // An absent key reads false. A relaxed load is enough, because `on` is read on its own with no
    // other field.
    return cell && cell->on.load(std::memory_order_relaxed);
}

// The slow path of the two-argument boolForKey. It finds or makes the cell, then writes it into
// the memo slot, replacing whatever cell another key object left there.
bool DefaultsStore::boolForNewKey(const void* keyObject, std::string_view key) noexcept {
    const Cell* cell = cellForReading(key);
    if (!cell) return false;
    memoSlot(keyObject).store(cell, std::memory_order_release);
    return cell->on.load(std::memory_order_relaxed);
}

const DefaultsStore::Cell* DefaultsStore::cellForReading(std::string_view key) noexcept {
    std::size_t hash = hashOf(key);
    if (const Cell* cell = find(key, hash)) return cell;
    try {
        std::lock_guard guard(lock_);
        // Searched again under the lock, since another thread may have added the key after the
        // lock-free search.
        if (const Cell* cell = find(key, hash)) return cell;
        // Only cells made here count toward the limit; cells made by set or setBool do not.
        if (readOnlyCells_ == kReadOnlyCellLimit) return nullptr;
        ++readOnlyCells_;
        return makeCell(key, hash);
    } catch (...) {
        // Any exception from the lock, the allocation or insert lands here.
        return nullptr;  // no memory for a cell: the key reads as absent, as it is
    }
}

// The cell is in cells_ before insert runs; insert relies on this when it rebuilds a table.
DefaultsStore::Cell* DefaultsStore::makeCell(std::string_view key, std::size_t hash) {
    cells_.push_back(std::make_unique<Cell>(key, hash));
    Cell* cell = cells_.back().get();
    insert(cell);
    return cell;
}

objc::ObjectRef DefaultsStore::objectForKey(std::string_view key) const {
    std::size_t hash = hashOf(key);
    // The lock is needed because `value` and `holdsBool` are not atomic.
    std::lock_guard guard(lock_);
    const Cell* cell = find(key, hash);
    return cell ? valueOf(*cell) : nullptr;
}

objc::ObjectRef DefaultsStore::valueOf(const Cell& cell) {
    // A bool cell has no object, so the shared number for its flag stands in.
    if (cell.holdsBool) return boolNumber(cell.on.load(std::memory_order_relaxed));
    return cell.value;
}

void DefaultsStore::insert(Cell* cell) {
    const Table* current = tables_.back().get();
    // Stays at most half full after the put. With 16 slots, used 7 gives 8*2 = 16 and the cell is
    // put; used 8 gives 18 and the table grows to 32.
    if ((current->used + 1) * 2 <= current->mask + 1) {
        tables_.back()->put(cell);
        return;
    }
    // Grown aside and published whole; readers still probing the old table finish there.
    auto grown = std::make_unique<Table>((current->mask + 1) * 2);
    for (auto& existing : cells_)
        if (existing.get() != cell) grown->put(existing.get());
    grown->put(cell);
    // Published before it is kept in tables_; the old table stays owned there, so a reader still
    // probing it never touches freed memory.
    table_.store(grown.get(), std::memory_order_release);
    tables_.push_back(std::move(grown));
}

void DefaultsStore::set(std::string_view key, objc::ObjectRef value) {
    std::size_t hash = hashOf(key);
    // Works out the truth outside the lock.
    bool on = truthOf(value);
    // Declared before the guard, so it is destroyed after the guard unlocks, and the old value is
    // let go of outside the lock.
    objc::ObjectRef old;  // let go of outside the lock
    std::lock_guard guard(lock_);
    auto* cell = const_cast<Cell*>(find(key, hash));
    if (!cell) {
        // Removing a key that was never stored changes nothing, not even the version.
        if (!value) return;
        cell = makeCell(key, hash);
    }
    // A removal keeps the cell with a nil value and `on` false, so pointers readers hold stay
    // valid.
    old = std::exchange(cell->value, std::move(value));
    cell->holdsBool = false;
    cell->on.store(on, std::memory_order_relaxed);
    ++version_;
}

void DefaultsStore::setBool(const void* keyObject, std::string_view key, bool on) {
    objc::ObjectRef old;  // let go of outside the lock (nil when it was a bool already)
    std::lock_guard guard(lock_);
    // The memo gets the cell without hashing; only on a miss is the table searched, and the memo
    // then points at the found or new cell.
    auto* cell = const_cast<Cell*>(remembered(keyObject, key));
    if (!cell) {
        std::size_t hash = hashOf(key);
        cell = const_cast<Cell*>(find(key, hash));
        if (!cell) cell = makeCell(key, hash);
        memoSlot(keyObject).store(cell, std::memory_order_release);
    }
    // Leaves `value` nil; the old object is destroyed after unlocking, through `old`.
    old = std::move(cell->value);
    cell->holdsBool = true;
    cell->on.store(on, std::memory_order_relaxed);
    ++version_;
}

uint64_t DefaultsStore::version() const {
    std::lock_guard guard(lock_);
    return version_;
}

// The dictionary is made before the lock is taken. A removed cell, or one made only for reading,
// has no value and is not a bool, so it is left out. The version is read under the same lock, so
// it matches the entries.
objc::Ref<NSDictionary> DefaultsStore::snapshot(uint64_t* version) const {
    auto dict = NSDictionary::make();
    std::lock_guard guard(lock_);
    dict->entries.reserve(cells_.size());
    for (auto& cell : cells_)
        if (cell->holdsBool || cell->value) dict->entries.emplace_back(cell->key, valueOf(*cell));
    *version = version_;
    return dict;
}

}  // namespace platform
