#pragma once

#include <cstdint>
#include <string>

// The bytes of a small but well-formed MP4 file: an ftyp box, a moov box and
// an mdat box of `payload` bytes.
inline std::string makeMP4(std::size_t payload = 4096) {
    auto box = [](const char* type, const std::string& body) {
        uint32_t size = static_cast<uint32_t>(8 + body.size());
        std::string out{char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
        return out + type + body;
    };
    std::string ftyp = box("ftyp", std::string("isom\0\0\x02\0isomiso2mp41", 20));
    std::string moov = box("moov", box("mvhd", std::string(100, '\0')));
    std::string mdat = box("mdat", std::string(payload, '\x11'));
    return ftyp + moov + mdat;
}
