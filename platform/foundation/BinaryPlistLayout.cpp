/*
 * Validates and reads the layout of a binary property list. open checks the header and the
 * fixed-size trailer at the end of the bytes. It accepts the widths, object count, root index and
 * offset-table position only when they fit the buffer. countAndStart reads an object's length,
 * either inline or from a following integer. text decodes a string object: ASCII is returned in
 * place, and UTF-16 big-endian is decoded into the caller's scratch buffer.
 */
#include "BinaryPlistLayout.h"

#include "PropertyListText.h"

namespace platform::plist {

std::optional<BinaryLayout> BinaryLayout::open(std::string_view bytes) {
    if (bytes.size() < kHeader.size() + kTrailer || !bytes.starts_with(kHeader)) return std::nullopt;
    BinaryLayout layout(bytes);
    uint64_t trailer = bytes.size() - kTrailer;
    // The binary plist trailer holds, at these offsets, the offset width, the reference width,
    // then three 8-byte fields: object count, root object index and offset-table position.
    layout.offsetWidth_ = *layout.number(trailer + 6, 1);
    layout.refWidth_ = *layout.number(trailer + 7, 1);
    layout.count_ = *layout.number(trailer + 8, 8);
    layout.root_ = *layout.number(trailer + 16, 8);
    layout.table_ = *layout.number(trailer + 24, 8);
    const BinaryLayout& l = layout;
    // Each width is 1 to 8 bytes, so every offset and reference fits a uint64_t.
    if (l.offsetWidth_ < 1 || l.offsetWidth_ > 8 || l.refWidth_ < 1 || l.refWidth_ > 8) return std::nullopt;
    // The offset table must start after the header and end before the trailer. Dividing instead of
    // multiplying keeps the count check from overflowing.
    if (l.table_ <= kHeader.size() || l.table_ > trailer || l.count_ == 0 ||
        l.count_ > (trailer - l.table_) / l.offsetWidth_)
        return std::nullopt;
    if (l.root_ >= l.count_) return std::nullopt;
    return layout;
}

std::optional<std::pair<uint64_t, uint64_t>> BinaryLayout::countAndStart(uint64_t at) const {
    uint64_t count = markerAt(at) & 0x0F;
    // A low nibble below 0xF is the count itself, and the data starts on the next byte. 0xF means
    // an integer marker 0x1n follows, giving the count in 2^n bytes with n at most 3. For example,
    // 0x11 means a 2-byte count.
    if (count != 0x0F) return std::pair{count, at + 1};
    auto lengthMarker = number(at + 1, 1);
    if (!lengthMarker || (*lengthMarker & 0xF0) != 0x10 || (*lengthMarker & 0x0F) > 3) return std::nullopt;
    uint64_t width = uint64_t{1} << (*lengthMarker & 0x0F);
    // The length integer must end before the offset table.
    if (at + 2 > table_ || width > table_ - (at + 2)) return std::nullopt;
    return std::pair{*number(at + 2, width), at + 2 + width};
}

std::optional<std::string_view> BinaryLayout::text(uint64_t index, std::string& scratch) const {
    auto offset = offsetOf(index);
    if (!offset) return std::nullopt;
    auto kind = markerAt(*offset) >> 4;
    // Kind 5 holds ASCII bytes; kind 6 holds UTF-16 units of two bytes each.
    if (kind != 0x5 && kind != 0x6) return std::nullopt;
    auto counted = countAndStart(*offset);
    if (!counted) return std::nullopt;
    auto [count, start] = *counted;
    if (kind == 0x5) {
        auto chars = span(start, count);
        if (!chars || !isAscii(*chars)) return std::nullopt;
        return chars;
    }
    // Guards the doubling below against overflow.
    if (count > UINT64_MAX / 2) return std::nullopt;
    auto units = span(start, 2 * count);
    if (!units) return std::nullopt;
    auto decoded = fromUtf16BigEndian(*units);
    if (!decoded) return std::nullopt;
    // The UTF-16 result is valid only while scratch is unchanged. The ASCII result points into the
    // original bytes instead.
    scratch = std::move(*decoded);
    return std::string_view(scratch);
}

}  // namespace platform::plist
