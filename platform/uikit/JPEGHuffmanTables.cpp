#include "JPEGHuffmanTables.h"

#include <algorithm>

namespace uikit {

// Walks the markers as the decoder finds them: a marker is 0xFF (and any
// fill 0xFFs) then a byte that is not 0, between segments and at the end of
// entropy-coded data alike; segments are skipped by their length. A table
// segment's tables are read as the decoder reads them, past the segment's end
// when its length says more is to come. Each byte is looked at about once.
bool jpegHuffmanTablesFit(const uint8_t* bytes, std::size_t size) {
    auto byteAt = [&](std::size_t at) -> long { return at < size ? bytes[at] : 0; };  // the decoder reads 0 past the end
    for (std::size_t i = 0; i < size;) {
        if (bytes[i++] != 0xff) continue;
        while (i < size && bytes[i] == 0xff) ++i;
        if (i == size) break;
        uint8_t marker = bytes[i++];
        bool standalone = marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9);
        if (standalone) continue;  // a stuffed byte, a restart, the start or the end: no length
        long length = byteAt(i) << 8 | byteAt(i + 1);
        if (marker == 0xc4) {
            std::size_t table = i + 2;
            for (long remaining = length - 2; remaining > 0 && table < size;) {
                long codes = 0;
                for (std::size_t k = 1; k <= 16; ++k) codes += byteAt(table + k);
                if (codes > 256) return false;
                table += 17 + static_cast<std::size_t>(codes);
                remaining -= 17 + codes;
            }
        }
        i += static_cast<std::size_t>(std::max(length, 2L));
    }
    return true;
}

}  // namespace uikit
