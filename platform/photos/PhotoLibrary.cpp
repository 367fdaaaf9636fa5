#include "PhotoLibrary.h"

#include <unistd.h>

#include <atomic>

#include "LibraryRecord.h"
#include "platform/foundation/Containers.h"
#include "platform/uikit/UIImage.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

PhotoLibrary& PhotoLibrary::shared() {
    static auto* library = new PhotoLibrary;
    return *library;
}

PhotoLibrary::PhotoLibrary() : record_(std::make_unique<LibraryRecord>()) {}
PhotoLibrary::~PhotoLibrary() = default;

fs::path PhotoLibrary::folder() const { return Containers::shared().dataRoot / "Media" / "PhotoLibrary"; }

std::vector<PhotoAsset> PhotoLibrary::assets() const {
    std::lock_guard guard(lock_);
    fs::path dir = folder();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    FolderLock folderLock(dir);
    if (!folderLock.held()) return {};
    record_->refresh(dir);
    record_->matchDisk();  // one asset per file on disk, whatever the records say
    return record_->assets;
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
    LibraryRecord& record = *record_;
    record.refresh(dir);
    // The next number free in the record and on disk; a file there is never replaced.
    Placed placed = Placed::NameTaken;
    for (unsigned long number = record.highest + 1; placed == Placed::NameTaken; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04lu", number);
        asset.identifier = name;
        asset.file = asset.identifier + extension;
        if (record.identifiers.contains(asset.identifier)) continue;
        placed = place(dir / asset.file);
        // A file no entry names (placed by hand, or by a save killed before its entry): adopted as it is.
        if (placed == Placed::NameTaken && !record.files.contains(asset.file))
            record.record(record.adopted(dir / asset.file));
    }
    if (placed != Placed::Done) return failed("the asset could not be stored");
    if (!record.record(asset)) {
        fs::remove(dir / asset.file, ec);  // placed a moment ago under the lock: nobody else knows it
        return failed("the library's index could not be written");
    }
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
