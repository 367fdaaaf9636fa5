/*
 * Converts property-list text between UTF-8 in memory and big-endian UTF-16 code units for binary
 * lists, and checks which texts can round-trip. representable() is the strict gate;
 * utf16BigEndian() and its private decoder take for granted that the text already passed it, while
 * fromUtf16BigEndian() checks its own input and refuses NULs and unpaired surrogates.
 */
#include "PropertyListText.h"

#include <cstdint>

namespace platform::plist {

namespace {

// The code point at `i` of valid UTF-8, moving `i` past it.
uint32_t decodeUtf8(std::string_view text, std::size_t& i) {
    // Takes valid UTF-8 on trust: the lead byte alone decides how many continuation bytes follow,
    // and the mask keeps its payload bits. Example: C3 A9 starts at 0x03, then 0x03 << 6 | 0x29
    // gives 0xE9.
    auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    uint32_t code = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) code = code << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
    return code;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendUnit(std::string& out, uint32_t unit) {
    out += static_cast<char>(unit >> 8);
    out += static_cast<char>(unit & 0xFF);
}

}  // namespace

bool representable(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i++]);
        if (lead == 0) return false;
        if (lead < 0x80) continue;
        // A continuation byte in lead position gets -1 and is refused; the size check keeps the
        // loop below inside the text.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || lead > 0xF4 || i + static_cast<std::size_t>(extra) > text.size()) return false;
        uint32_t code = lead & (0x3F >> extra);
        for (int k = 0; k < extra; ++k) {
            auto next = static_cast<unsigned char>(text[i++]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // The smallest code point each length may carry, so overlong forms such as C0 80, which
        // decodes to 0, fail, as do values past 0x10FFFF and surrogate halves.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    return true;
}

std::string utf16BigEndian(std::string_view text) {
    std::string out;
    out.reserve(2 * text.size());
    for (std::size_t i = 0; i < text.size();) {
        uint32_t code = decodeUtf8(text, i);
        if (code < 0x10000) {
            appendUnit(out, code);
        } else {
            // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low
            // ten bits 0x200 give DE00.
            code -= 0x10000;
            appendUnit(out, 0xD800 | code >> 10);
            appendUnit(out, 0xDC00 | (code & 0x3FF));
        }
    }
    return out;
}

std::optional<std::string> fromUtf16BigEndian(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    auto unitAt = [&](std::size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i]) << 8 | static_cast<unsigned char>(bytes[i + 1]));
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t unit = unitAt(i);
        // A low surrogate met first has no high one before it, so it is lone.
        if (unit == 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate at i needs bytes i+2 and i+3 for its partner.
            if (i + 3 >= bytes.size()) return std::nullopt;
            uint32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, unit);
    }
    return out;
}

}  // namespace platform::plist
