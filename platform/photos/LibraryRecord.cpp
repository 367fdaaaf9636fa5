#include "LibraryRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/foundation/Containers.h"
#include "platform/foundation/StoredFile.h"
#include "platform/foundation/Transcript.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndex = "index.json";
constexpr const char* kJournal = "index.journal";
constexpr const char* kLockFile = ".lock";

FileVersion versionOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

unsigned long numberOf(const std::string& identifier) {
    return identifier.starts_with("IMG_") ? std::strtoul(identifier.c_str() + 4, nullptr, 10) : 0;
}

double referenceSeconds(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return 0;
    // The reference date is 1 January 2001, 978307200 s after the Unix epoch.
    return static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9 - 978307200.0;
}

bool isVideoName(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mp4" || ext == ".mov" || ext == ".m4v";
}

bool isRecordOrHidden(const std::string& name) {
    return name.starts_with(".") || name == kIndex || name == kJournal || name.starts_with(std::string(kIndex) + ".") ||
           name.starts_with(std::string(kJournal) + ".");
}

// Appends `line` whole or not at all. A line a killed save cut short is ended
// first, so the new line is not glued to it.
bool appendLine(const fs::path& journal, const std::string& line) {
    int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat info {};
    char last = '\n';
    const bool sized = ::fstat(fd, &info) == 0;
    bool ok = sized;
    if (ok && info.st_size > 0) ok = ::pread(fd, &last, 1, info.st_size - 1) == 1;
    std::string text = last == '\n' ? line : "\n" + line;
    ok = ok && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fdatasync(fd) == 0;
    if (!ok && sized && ::ftruncate(fd, info.st_size) != 0)
        NSLog("the photo journal could not be cut back after a failed save");
    ::close(fd);
    return ok;
}

// The text of a record; nullopt when there is none, or when it could not be read (it is then set aside).
std::optional<std::string> readRecord(const fs::path& path, const char* what, bool& damaged) {
    stored::Contents contents = stored::read(path);
    if (contents.status == stored::Status::Read) return std::move(contents.bytes);
    if (contents.status == stored::Status::Unreadable) {
        stored::setAside(path, what);
        damaged = true;
    }
    return std::nullopt;
}

}  // namespace

FolderLock::FolderLock(const fs::path& folder) {
    fs::path path = folder / kLockFile;
    // Anything but a file in the lock's place (a folder, a link, a pipe) would
    // fail every use of the library: it is kept aside and a new lock made.
    std::error_code ec;
    fs::file_type type = fs::symlink_status(path, ec).type();
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
        stored::setAside(path, "The photo library's lock file, not a file,");
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    int result = fd_ >= 0 ? -1 : errno;
    while (fd_ >= 0 && (result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (fd_ >= 0 && result != 0) {
        result = errno;
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) NSLog("The photo library at " + folder.string() + " could not be locked: " + std::strerror(result));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

bool LibraryRecord::take(PhotoAsset asset) {
    // One asset per file: an entry again (folded in, then cut short; or a
    // damaged record) or one whose file is gone is not taken.
    if (identifiers.contains(asset.identifier) || files.contains(asset.file)) return false;
    if (!isAssetFile(folder / asset.file)) {
        NSLog("The photo library dropped the entry of " + asset.file + ", whose file is gone");
        return false;
    }
    identifiers.insert(asset.identifier);
    files.insert(asset.file);
    highest = std::max(highest, numberOf(asset.identifier));
    assets.push_back(std::move(asset));
    return true;
}

// Writes the index back when it was not the whole truth.
void LibraryRecord::open(fs::path dir) {
    *this = LibraryRecord{};
    folder = dir;
    bool rewrite = false;
    if (auto text = readRecord(dir / kIndex, "The photo index", rewrite)) {
        auto parsed = photoindex::parseIndex(*text);
        if (parsed) {
            for (auto& a : *parsed) rewrite = !take(std::move(a)) || rewrite;
        } else {
            stored::setAside(dir / kIndex, "The photo index");
            rewrite = true;
        }
    }
    if (auto text = readRecord(dir / kJournal, "The photo journal", rewrite)) {
        for (auto& a : photoindex::parseJournal(*text)) take(std::move(a));
        rewrite = true;
    }
    rewrite = adoptFiles() || rewrite;
    if (rewrite && writeFileAtomically(dir / kIndex, photoindex::formatIndex(assets))) {
        std::error_code ec;
        fs::remove(dir / kJournal, ec);
    }
    index = versionOf(dir / kIndex);
    journal = versionOf(dir / kJournal);
}

// The asset files in `dir`, by name; abandoned temporary files are removed on the way.
std::set<std::string> LibraryRecord::filesOnDisk(const fs::path& dir) {
    std::error_code ec;
    std::set<std::string> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!it->is_regular_file(ec)) continue;
        if (isTemporaryName(name)) {
            if (isAbandonedTemporary(name)) fs::remove(it->path(), ec);
            continue;
        }
        if (!isRecordOrHidden(name)) found.insert(std::move(name));
    }
    return found;
}

bool LibraryRecord::isAssetFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// Files of the folder that no entry names (a save cut short, a record lost) become assets.
bool LibraryRecord::adoptFiles() {
    bool adoptedAny = false;
    for (const std::string& name : filesOnDisk(folder))  // in name order
        if (!files.contains(name)) adoptedAny = take(adopted(folder / name)) || adoptedAny;
    return adoptedAny;
}

PhotoAsset LibraryRecord::adopted(const fs::path& file) const {
    PhotoAsset a;
    a.identifier = file.stem().string();
    for (int n = 2; identifiers.contains(a.identifier); ++n)
        a.identifier = file.filename().string() + (n > 2 ? "." + std::to_string(n - 1) : "");
    a.kind = isVideoName(file) ? PhotoAsset::Kind::Video : PhotoAsset::Kind::Photo;
    a.file = file.filename().string();
    a.originalName = a.file;
    a.creationDate = referenceSeconds(file);
    NSLog("The photo library adopted " + a.file + ", which had no entry");
    return a;
}

void LibraryRecord::refresh(const fs::path& dir) {
    FileVersion nowIndex = versionOf(dir / kIndex), nowJournal = versionOf(dir / kJournal);
    if (dir != folder || !(nowIndex == index) || !nowJournal.sameFile(journal) || nowJournal.size < journal.size)
        return open(dir);
    if (nowJournal.size == journal.size) return;
    std::string fresh(static_cast<std::size_t>(nowJournal.size - journal.size), '\0');
    std::ifstream in(dir / kJournal, std::ios::binary);
    if (!in.seekg(journal.size) || !in.read(fresh.data(), static_cast<std::streamsize>(fresh.size()))) return open(dir);
    // Only whole lines count, so a line cut short is read once it is whole.
    fresh.resize(fresh.rfind('\n') + 1);
    for (auto& a : photoindex::parseJournal(fresh)) take(std::move(a));
    journal.size += static_cast<off_t>(fresh.size());
}

void LibraryRecord::matchDisk() {
    if (filesOnDisk(folder) != files) open(folder);
}

bool LibraryRecord::record(const PhotoAsset& asset) {
    bool written = appendLine(folder / kJournal, photoindex::journalLine(asset));
    journal = versionOf(folder / kJournal);
    if (written) take(asset);
    return written;
}

}  // namespace platform
