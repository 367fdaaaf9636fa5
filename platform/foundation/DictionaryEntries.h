#pragma once

// The entries of a dictionary: kept in insertion order (property lists are
// written back in the order they were read) with a hash index beside them, so
// that a look-up or an insertion costs the same at ten entries as at a
// hundred thousand.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Runtime.h"

class DictionaryEntries {
public:
    using Entry = std::pair<std::string, objc::ObjectRef>;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Values may be changed in place through these; keys must not be.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    Entry& operator[](std::size_t i) { return items_[i]; }
    const Entry& operator[](std::size_t i) const { return items_[i]; }
    void reserve(std::size_t n) { items_.reserve(n); }

    // The value under `key`, borrowed; nil when absent.
    id find(std::string_view key) const;
    // Replaces the value of an existing key where it stands, or appends the key.
    void set(std::string key, objc::ObjectRef value);
    void emplace_back(std::string key, objc::ObjectRef value) { set(std::move(key), std::move(value)); }
    void remove(std::string_view key);
    void clear();

private:
    static constexpr std::size_t kScannedUpTo = 8;  // small dictionaries are scanned, not indexed
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    std::size_t position(std::string_view key) const;  // size() when absent
    void index(std::size_t position);
    void rebuildIndex();

    std::vector<Entry> items_;
    std::vector<std::uint32_t> slots_;  // open addressing: positions in items_, kEmpty when free
};
