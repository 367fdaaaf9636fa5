/*
 * Reads the trailer in the last 32 bytes for the offset width, the object count and where the
 * offset table starts, then walks the table and checks each object it points to that is a text.
 * Every multi-byte read goes through `number`, which refuses anything outside `bytes`. Bounds are
 * tested by subtraction or division, so a damaged length gives false rather than a wrapped sum or
 * a read past the end.
 */
#include "BinaryPlistScan.h"

#include <cstdint>
#include <optional>

namespace platform::plist {

namespace {

// A big-endian unsigned number of `width` bytes at `at`; nothing when it lies outside.
std::optional<uint64_t> number(std::string_view bytes, uint64_t at, uint64_t width) {
    // Compares `width` with what is left instead of computing `at + width`, which could wrap when
    // `at` is near 2^64.
    if (width == 0 || width > 8 || at > bytes.size() || width > bytes.size() - at) return std::nullopt;
    uint64_t value = 0;
    for (uint64_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Whether the text object at `at` holds a NUL.
bool textHoldsNul(std::string_view bytes, uint64_t at) {
    auto marker = static_cast<unsigned char>(bytes[at]);
    unsigned kind = marker >> 4;
    if (kind != 0x5 && kind != 0x6) return false;  // ASCII and UTF-16 texts only
    uint64_t count = marker & 0x0F;
    uint64_t start = at + 1;
    if (count == 0x0F) {  // the length follows as an integer object
        auto lengthMarker = number(bytes, start, 1);
        if (!lengthMarker || (*lengthMarker >> 4) != 0x1) return false;
        // A low nibble of 4 or more gives a width over 8, which `number` refuses.
        uint64_t width = uint64_t{1} << (*lengthMarker & 0x0F);
        auto length = number(bytes, start + 1, width);
        if (!length) return false;
        count = *length;
        start += 1 + width;
    }
    uint64_t unit = kind == 0x5 ? 1 : 2;
    // Division keeps `count * unit` from wrapping: with 7 bytes left, a UTF-16 text may hold at
    // most 3 units.
    if (start > bytes.size() || count > (bytes.size() - start) / unit) return false;
    for (uint64_t i = 0; i < count; ++i) {
        std::string_view code = bytes.substr(start + i * unit, unit);
        // A unit counts as NUL only when every one of its bytes is zero, so the UTF-16 unit 00 41
        // does not.
        if (code.find_first_not_of('\0') == std::string_view::npos) return true;
    }
    return false;
}

}  // namespace

bool binaryTextHoldsNul(std::string_view bytes) {
    constexpr std::size_t kHeader = 8, kTrailer = 32;
    if (bytes.size() < kHeader + kTrailer) return false;
    uint64_t trailer = bytes.size() - kTrailer;
    auto offsetWidth = number(bytes, trailer + 6, 1);
    auto objects = number(bytes, trailer + 8, 8);
    auto table = number(bytes, trailer + 24, 8);
    if (!offsetWidth || !objects || !table || *offsetWidth == 0 || *offsetWidth > 8) return false;
    if (*table > trailer || *objects > (trailer - *table) / *offsetWidth) return false;
    for (uint64_t i = 0; i < *objects; ++i) {
        auto offset = number(bytes, *table + i * *offsetWidth, *offsetWidth);
        // Checking `*offset < trailer` keeps the marker read at `bytes[at]` inside the buffer.
        if (offset && *offset < trailer && textHoldsNul(bytes, *offset)) return true;
    }
    return false;
}

}  // namespace platform::plist
