#pragma once

// Where things lie in a binary property list (bplist00): the trailer's
// figures, the offset table, object markers, references and texts, each read
// only after checking that it lies inside the list. Shared by the reader and
// by the in-place patcher, so that both accept exactly the same lists.

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::plist {

class BinaryLayout {
public:
    static constexpr std::string_view kHeader = "bplist00";
    static constexpr std::size_t kTrailer = 32;

    // Nothing when the header, the trailer or the offset table's bounds are not those of a binary list.
    static std::optional<BinaryLayout> open(std::string_view bytes);

    std::string_view bytes() const { return bytes_; }
    uint64_t count() const { return count_; }
    uint64_t root() const { return root_; }
    uint64_t table() const { return table_; }
    uint64_t offsetWidth() const { return offsetWidth_; }
    uint64_t refWidth() const { return refWidth_; }

    // A big-endian unsigned number of `width` bytes at `at`; nothing when it lies outside.
    std::optional<uint64_t> number(uint64_t at, uint64_t width) const {
        if (at > bytes_.size() || width > bytes_.size() - at) return std::nullopt;
        if (width == 0) return 0;
        if (width <= 8 && bytes_.size() - at >= 8) {  // one load: numbers are read for every object
            uint64_t word;
            std::memcpy(&word, bytes_.data() + at, 8);
            if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
            return word >> (64 - 8 * width);
        }
        uint64_t value = 0;
        for (uint64_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }
    // Where object `index` starts; objects lie between the header and the offset table.
    std::optional<uint64_t> offsetOf(uint64_t index) const {
        auto offset = number(table_ + index * offsetWidth_, offsetWidth_);
        if (!offset || *offset < kHeader.size() || *offset >= table_) return std::nullopt;
        return offset;
    }
    // `width` bytes at `at`, when they end before the offset table.
    std::optional<std::string_view> span(uint64_t at, uint64_t width) const {
        if (at > table_ || width > table_ - at) return std::nullopt;
        return bytes_.substr(at, width);
    }
    // The marker's count and where the object's contents start.
    std::optional<std::pair<uint64_t, uint64_t>> countAndStart(uint64_t at) const;
    // The reference at `at`, when it names an object of the list.
    std::optional<uint64_t> ref(uint64_t at) const {
        auto value = number(at, refWidth_);
        if (!value || *value >= count_) return std::nullopt;
        return value;
    }
    // The text object `index` (ASCII without NUL, or UTF-16 without NUL or a
    // lone surrogate): ASCII as a view of the list, UTF-16 decoded into `scratch`.
    std::optional<std::string_view> text(uint64_t index, std::string& scratch) const;

    // Whether `chars` are ASCII without NUL, as a text object's must be.
    static bool isAscii(std::string_view chars) {
        constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
        std::size_t i = 0;
        for (; i + 8 <= chars.size(); i += 8) {  // eight at a time: every key of the list is checked
            uint64_t word;
            std::memcpy(&word, chars.data() + i, 8);
            // A byte with its high bit set, or a NUL (taking one from it sets its high bit; a borrow
            // only reaches the bytes after a byte that is already refused).
            if (((word - kOnes) | word) & kHighs) return false;
        }
        for (; i < chars.size(); ++i)
            if (static_cast<signed char>(chars[i]) <= 0) return false;
        return true;
    }

    unsigned char markerAt(uint64_t at) const { return static_cast<unsigned char>(bytes_[at]); }

private:
    explicit BinaryLayout(std::string_view bytes) : bytes_(bytes) {}

    std::string_view bytes_;
    uint64_t offsetWidth_ = 0, refWidth_ = 0, count_ = 0, root_ = 0, table_ = 0;
};

}  // namespace platform::plist
