#include "PhotoLibrary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <set>

#include "platform/foundation/Containers.h"
#include "platform/foundation/StoredFile.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIImage.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndex = "index.json";
constexpr const char* kJournal = "index.journal";
constexpr const char* kLockFile = ".lock";

// What identifies one version of a file: another process that rewrote it made a new one.
struct FileVersion {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileVersion&) const = default;
    bool sameFile(const FileVersion& o) const { return exists == o.exists && device == o.device && inode == o.inode; }
};

FileVersion versionOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

// Holds the library's lock file, shared by every process that saves into the folder.
class FolderLock {
public:
    explicit FolderLock(const fs::path& dir) {
        fd_ = ::open((dir / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A temporary file beside `target`, of this process.
fs::path temporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    fs::path temp = target;
    temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    return temp;
}

// Gives a temporary file of ours the asset's name: a link, or a rename where links are not to be had.
Placed placeTemporary(const fs::path& temp, const fs::path& target) {
    Placed placed = linkNew(temp, target);
    return placed == Placed::Failed ? renameNew(temp, target) : placed;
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

}  // namespace

// The library as last read from its folder.
struct PhotoLibrary::Loaded {
    fs::path folder;
    FileVersion index;
    FileVersion journal;
    std::vector<PhotoAsset> assets;
    std::set<std::string> identifiers;
    std::set<std::string> files;
    unsigned long highest = 0;

    void take(PhotoAsset asset) {
        if (!identifiers.insert(asset.identifier).second) return;  // also in the index: folded in, then cut short
        files.insert(asset.file);
        highest = std::max(highest, numberOf(asset.identifier));
        assets.push_back(std::move(asset));
    }

    // The text of a record; nullopt when there is none, or when it could not be read (it is then set aside).
    static std::optional<std::string> readRecord(const fs::path& path, const char* what, bool& damaged) {
        stored::Contents contents = stored::read(path);
        if (contents.status == stored::Status::Read) return std::move(contents.bytes);
        if (contents.status == stored::Status::Unreadable) {
            stored::setAside(path, what);
            damaged = true;
        }
        return std::nullopt;
    }

    // Reads index, journal and folder; writes the index back when it was not the whole truth.
    void open(const fs::path& dir) {
        *this = Loaded{};
        folder = dir;
        bool rewrite = false;
        if (auto text = readRecord(dir / kIndex, "The photo index", rewrite)) {
            auto parsed = photoindex::parseIndex(*text);
            if (parsed) {
                for (auto& a : *parsed) take(std::move(a));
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

    // Files of the folder that no entry names (a save cut short, a record lost) become assets.
    bool adoptFiles() {
        const std::set<std::string>& named = files;  // the files entries name
        std::error_code ec;
        std::vector<fs::path> found;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (!it->is_regular_file(ec)) continue;
            if (isTemporaryName(name)) {
                if (isAbandonedTemporary(name)) fs::remove(it->path(), ec);
                continue;
            }
            if (isRecordOrHidden(name) || named.contains(name)) continue;
            found.push_back(it->path());
        }
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found) take(adopted(file));
        return !found.empty();
    }

    // The entry for a file that had none.
    PhotoAsset adopted(const fs::path& file) const {
        PhotoAsset a;
        a.identifier = identifiers.contains(file.stem().string()) ? file.filename().string() : file.stem().string();
        a.kind = isVideoName(file) ? PhotoAsset::Kind::Video : PhotoAsset::Kind::Photo;
        a.file = file.filename().string();
        a.originalName = a.file;
        a.creationDate = referenceSeconds(file);
        NSLog("The photo library adopted " + a.file + ", which had no entry");
        return a;
    }

    // Brings the view up to what the folder holds now: the journal's new lines, or all of it.
    void refresh(const fs::path& dir) {
        FileVersion nowIndex = versionOf(dir / kIndex), nowJournal = versionOf(dir / kJournal);
        if (dir != folder || !(nowIndex == index) || !nowJournal.sameFile(journal) || nowJournal.size < journal.size)
            return open(dir);
        if (nowJournal.size == journal.size) return;
        std::string fresh(static_cast<std::size_t>(nowJournal.size - journal.size), '\0');
        std::ifstream in(dir / kJournal, std::ios::binary);
        if (!in.seekg(journal.size) || !in.read(fresh.data(), static_cast<std::streamsize>(fresh.size())))
            return open(dir);
        // Only whole lines count, so a line cut short is read once it is whole.
        fresh.resize(fresh.rfind('\n') + 1);
        for (auto& a : photoindex::parseJournal(fresh)) take(std::move(a));
        journal.size += static_cast<off_t>(fresh.size());
    }
};

PhotoLibrary& PhotoLibrary::shared() {
    static auto* library = new PhotoLibrary;
    return *library;
}

PhotoLibrary::PhotoLibrary() : loaded_(std::make_unique<Loaded>()) {}
PhotoLibrary::~PhotoLibrary() = default;

fs::path PhotoLibrary::folder() const { return Containers::shared().dataRoot / "Media" / "PhotoLibrary"; }

std::vector<PhotoAsset> PhotoLibrary::assets() const {
    std::lock_guard guard(lock_);
    fs::path dir = folder();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    FolderLock folderLock(dir);
    if (!folderLock.held()) return {};
    loaded_->refresh(dir);
    return loaded_->assets;
}

std::string PhotoLibrary::add(PhotoAsset asset, const std::string& extension,
                              const std::function<Placed(const fs::path&)>& place, std::string* error) {
    auto failed = [&](const std::string& reason) {
        if (error) *error = reason;
        return std::string();
    };
    std::lock_guard guard(lock_);
    fs::path dir = folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    FolderLock folderLock(dir);
    if (!folderLock.held()) return failed("the library's folder cannot be locked");
    Loaded& loaded = *loaded_;
    loaded.refresh(dir);
    // The next number free in the record and on disk; a file there is never replaced.
    Placed placed = Placed::NameTaken;
    for (unsigned long number = loaded.highest + 1; placed == Placed::NameTaken; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04lu", number);
        asset.identifier = name;
        asset.file = asset.identifier + extension;
        if (loaded.identifiers.contains(asset.identifier)) continue;
        placed = place(dir / asset.file);
        // A file no entry names (placed by hand, or by a save killed before its entry): adopted as it is.
        if (placed == Placed::NameTaken && !loaded.files.contains(asset.file)) {
            PhotoAsset found = loaded.adopted(dir / asset.file);
            if (appendLine(dir / kJournal, photoindex::journalLine(found))) loaded.take(std::move(found));
        }
    }
    if (placed != Placed::Done) return failed("the asset could not be stored");
    bool recorded = appendLine(dir / kJournal, photoindex::journalLine(asset));
    loaded.journal = versionOf(dir / kJournal);
    if (!recorded) {
        fs::remove(dir / asset.file, ec);  // placed a moment ago under the lock: nobody else knows it
        return failed("the library's index could not be written");
    }
    loaded.take(asset);
    return asset.identifier;
}

std::string PhotoLibrary::addImage(const UIImage& image, double creationDate, std::string* error) {
    std::string png = image.encodePNG();
    if (png.empty()) {
        if (error) *error = "the image has no pixels";
        return {};
    }
    PhotoAsset asset;
    asset.kind = PhotoAsset::Kind::Photo;
    asset.originalName = image.source.empty() ? "image.png" : fs::path(image.source).filename().string();
    asset.creationDate = creationDate;
    fs::path written;
    std::string id = add(
        asset, ".PNG",
        [&](const fs::path& target) {
            if (written.empty()) {
                fs::path temp = temporaryBeside(target);
                if (!writeFileAtomically(temp, png)) return Placed::Failed;
                written = temp;
            }
            return placeTemporary(written, target);
        },
        error);
    std::error_code ec;
    if (!written.empty()) fs::remove(written, ec);
    return id;
}

std::string PhotoLibrary::addVideo(const fs::path& file, double creationDate, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        if (error) *error = "no video file at " + file.string();
        return {};
    }
    if (!isMP4File(file)) {
        if (error) *error = "not an MP4 video: " + file.filename().string();
        return {};
    }
    PhotoAsset asset;
    asset.kind = PhotoAsset::Kind::Video;
    asset.originalName = file.filename().string();
    asset.creationDate = creationDate;
    bool linkable = fs::is_regular_file(fs::symlink_status(file, ec));
    fs::path copied;
    std::string id = add(
        asset, ".MP4",
        [&](const fs::path& target) {
            if (linkable && copied.empty()) {
                Placed linked = linkNew(file, target);
                if (linked != Placed::Failed) return linked;
                linkable = false;  // another file system, or no links there: a copy of our own
            }
            if (copied.empty()) {
                fs::path temp = temporaryBeside(target);
                if (!copyFile(file, temp)) return Placed::Failed;
                copied = temp;
            }
            return placeTemporary(copied, target);
        },
        error);
    if (!copied.empty()) fs::remove(copied, ec);
    return id;
}

}  // namespace platform
