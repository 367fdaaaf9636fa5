#include "FileCopy.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The two ends of a copy: the source open for reading (a regular file only)
// and a new target open for writing, never one that exists already. The
// target is not created when the source cannot be read.
struct CopyEnds {
    CopyEnds(const fs::path& from, const fs::path& to) : in(::open(from.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
        size = info.st_size;
        out.fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    }
    bool opened() const { return out.fd >= 0; }

    Fd in;
    Fd out{-1};
    off_t size = 0;
};

bool kernelCopy(int in, int out, off_t size) {
    for (off_t done = 0; done < size;) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(size - done), 0);
        if (n <= 0) return n == 0 && done == size;
        done += n;
    }
    return true;
}

bool plainCopy(int in, int out) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t off = 0; off < n;) {
            ssize_t w = ::write(out, buffer.data() + off, static_cast<std::size_t>(n - off));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            off += w;
        }
    }
}

Placed placedFor(int error) { return error == EEXIST ? Placed::NameTaken : Placed::Failed; }

}  // namespace

bool copyFile(const fs::path& from, const fs::path& to) {
    CopyEnds ends(from, to);
    if (!ends.opened()) return false;
    int in = ends.in.fd, out = ends.out.fd;
    // A failed clone leaves the new file empty. Not truncating it keeps ext4
    // from writing the whole copy out at close (it does so for a file
    // truncated to nothing and then written, to guard a replacement).
    bool ok = ::ioctl(out, FICLONE, in) == 0 || kernelCopy(in, out, ends.size);
    if (!ok) {
        // Whatever the in-kernel copy left is started over.
        ok = ::ftruncate(out, 0) == 0 && ::lseek(in, 0, SEEK_SET) == 0 && ::lseek(out, 0, SEEK_SET) == 0 &&
             plainCopy(in, out);
    }
    if (!ok) ::unlink(to.c_str());
    return ok;
}

bool cloneOrLinkFile(const fs::path& from, const fs::path& to) {
    {
        CopyEnds ends(from, to);
        if (!ends.opened()) return false;
        if (::ioctl(ends.out.fd, FICLONE, ends.in.fd) == 0) return true;
    }
    ::unlink(to.c_str());  // the empty file the clone attempt made
    return linkNew(from, to) == Placed::Done || copyFile(from, to);
}

Placed linkNew(const fs::path& from, const fs::path& to) {
    return ::link(from.c_str(), to.c_str()) == 0 ? Placed::Done : placedFor(errno);
}

Placed renameNew(const fs::path& from, const fs::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? Placed::Done
                                                                                            : placedFor(errno);
}

}  // namespace platform
