/*
 * Decides whether a file is a complete MP4 container. It walks the top-level boxes with pread,
 * reading each box's 8- or 16-byte head to get its size and type, then jumps to the next box.
 */
#include "MP4File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Reads `bytes` bytes as one unsigned big-endian number; for example 00 00 00 18 gives 24.
uint64_t bigEndian(const unsigned char* p, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

}  // namespace

bool isMP4File(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const auto size = static_cast<uint64_t>(ok ? info.st_size : 0);
    bool movie = false;
    uint64_t offset = 0;
    for (bool first = true; ok && offset < size; first = false) {
        unsigned char head[16];
        ssize_t got = ::pread(fd, head, sizeof head, static_cast<off_t>(offset));
        if (got < 8) {
            ok = false;
            break;
        }
        uint64_t boxSize = bigEndian(head, 4);
        uint64_t headSize = 8;
        // A size of 1 means the real 64-bit size follows the type, so the head is 16 bytes and all
        // 16 must have been read.
        if (boxSize == 1) {
            if (got < 16) {
                ok = false;
                break;
            }
            boxSize = bigEndian(head + 8, 8);
            headSize = 16;
        } else if (boxSize == 0) {
            boxSize = size - offset;  // the last box runs to the end
        }
        if (first && std::memcmp(head + 4, "ftyp", 4) != 0) ok = false;
        if (std::memcmp(head + 4, "moov", 4) == 0) movie = true;
        // A box shorter than its own head, or reaching past the end, fails the file; size - offset
        // cannot wrap, since the loop runs only while offset < size.
        if (boxSize < headSize || boxSize > size - offset) ok = false;
        offset += boxSize;
    }
    ::close(fd);
    return ok && movie && offset == size && size > 0;
}

}  // namespace platform
