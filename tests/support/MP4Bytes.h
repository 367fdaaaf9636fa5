#pragma once

#include <cstdint>
#include <string>

// One ISO base media box: a 32-bit size, the type, the body.
inline std::string makeBox(const char* type, const std::string& body) {
    uint32_t size = static_cast<uint32_t>(8 + body.size());
    std::string out{char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    return out + type + body;
}

// The bytes of a small but well-formed MP4 file: an ftyp box, a moov box and
// an mdat box of `payload` bytes.
inline std::string makeMP4(std::size_t payload = 4096) {
    std::string ftyp = makeBox("ftyp", std::string("isom\0\0\x02\0isomiso2mp41", 20));
    std::string moov = makeBox("moov", makeBox("mvhd", std::string(100, '\0')));
    std::string mdat = makeBox("mdat", std::string(payload, '\x11'));
    return ftyp + moov + mdat;
}
