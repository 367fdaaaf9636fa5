#pragma once

// The photo library's folder as this process last read it: the entries of
// `index.json` and of `index.journal`, one per file on disk, and a lock file
// that every process holds while it reads or changes the folder. Brought up to date cheaply
// (only the journal's new lines) unless another process rewrote the index.

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PhotoIndex.h"

namespace platform {

// Holds the lock file of a library's folder (flock) for its lifetime.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// What identifies one version of a file: a process that rewrote it made a new one.
struct FileVersion {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileVersion&) const = default;
    bool sameFile(const FileVersion& o) const { return exists == o.exists && device == o.device && inode == o.inode; }
};

// Every member is used under the folder's lock.
struct LibraryRecord {
    std::filesystem::path folder;
    FileVersion index;
    FileVersion journal;
    std::vector<PhotoAsset> assets;
    std::set<std::string> identifiers;
    std::set<std::string> files;  // the files entries name
    unsigned long highest = 0;    // of the IMG_ numbers

    // Up to date with `dir`: the journal's new lines, or (another folder, a
    // rewritten index) everything afresh. Reading afresh sets aside a record
    // that cannot be read, adopts files without an entry, and folds the
    // journal into the index.
    void refresh(const std::filesystem::path& dir);
    // Files come and go by hand too: when the entries do not name exactly the
    // folder's files, reads the folder afresh (the entries of files gone are
    // dropped, files without one adopted, the index written back).
    void matchDisk();
    // Appends the entry to the journal and takes it; false when it could not be written.
    bool record(const PhotoAsset& asset);
    // The entry for a file of the folder that had none.
    PhotoAsset adopted(const std::filesystem::path& file) const;

private:
    // Takes an entry unless its identifier or file is taken already or its file is gone.
    bool take(PhotoAsset asset);
    void open(std::filesystem::path dir);  // a copy: it may be `folder` itself, which it resets
    bool adoptFiles();
    static std::set<std::string> filesOnDisk(const std::filesystem::path& dir);
    static bool isAssetFile(const std::filesystem::path& file);
};

}  // namespace platform
