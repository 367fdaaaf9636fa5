/*
 * Keeps entries in insertion order in items_, with slots_ as an open-addressed index of positions
 * that exists only beyond kScannedUpTo entries. position scans linearly while slots_ is empty,
 * otherwise it probes. set appends and indexes the new entry. When the index would pass half full
 * it is rebuilt at four times the entry count, and it is also rebuilt after each removal, because
 * positions shift.
 */
#include "DictionaryEntries.h"

#include <bit>
#include <functional>

namespace {
std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
}  // namespace

std::size_t DictionaryEntries::position(std::string_view key) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].first == key) return i;
        // Returns size() for an absent key, which callers test against.
        return items_.size();
    }
    std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
        std::uint32_t at = slots_[slot];
        // The probe always ends, since the index is kept at most half full.
        if (at == kEmpty) return items_.size();
        if (items_[at].first == key) return at;
    }
}

id DictionaryEntries::find(std::string_view key) const {
    std::size_t at = position(key);
    return at < items_.size() ? items_[at].second.get() : nullptr;
}

void DictionaryEntries::set(std::string key, objc::ObjectRef value) {
    std::size_t at = position(key);
    if (at < items_.size()) {
        items_[at].second = std::move(value);
        return;
    }
    items_.emplace_back(std::move(key), std::move(value));
    index(items_.size() - 1);
}

void DictionaryEntries::remove(std::string_view key) {
    std::size_t at = position(key);
    if (at == items_.size()) return;
    // Costs time linear in size, for both the erase and the rebuild.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    rebuildIndex();  // every later entry moved down one place
}

void DictionaryEntries::clear() {
    items_.clear();
    slots_.clear();
}

void DictionaryEntries::index(std::size_t position) {
    // The ninth entry finds slots_ empty (0 < 18) and triggers a rebuild of bit_ceil(36) = 64
    // slots.
    if (items_.size() <= kScannedUpTo) return;
    // At most half full, so that a miss ends after a few probes.
    if (slots_.size() < 2 * items_.size()) return rebuildIndex();
    std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(items_[position].first) & mask;
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(position);
}

void DictionaryEntries::rebuildIndex() {
    slots_.clear();
    // Once removals bring the count down to kScannedUpTo, the index is dropped and look-ups scan
    // again.
    if (items_.size() <= kScannedUpTo) return;
    slots_.assign(std::bit_ceil(4 * items_.size()), kEmpty);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        std::size_t slot = hashOf(items_[i].first) & mask;
        while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
        slots_[slot] = static_cast<std::uint32_t>(i);
    }
}
