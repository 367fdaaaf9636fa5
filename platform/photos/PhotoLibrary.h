#pragma once

// The device's photo library: a folder under the data root holding every
// asset's file and a record of them (PhotoIndex.h). A video must be a whole
// MP4 container and an image must have pixels; anything else is refused and
// leaves the library as it was. A save never deletes nor replaces a file that
// is there: a new asset takes the next number free both in the record and on
// disk. At open (the first use in a process, or after another process
// rewrote the index) a record that cannot be read is set aside and rebuilt,
// files without an entry are adopted, and the journal is folded into the
// index; a save itself appends one line, whatever the library's size. Safe to
// use from any thread and from several processes at once (a lock file).

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MP4File.h"
#include "PhotoIndex.h"
#include "platform/foundation/FileCopy.h"

struct UIImage;

namespace platform {

struct LibraryRecord;

class PhotoLibrary {
public:
    // Never destroyed: queues still at work while the process exits may use it.
    static PhotoLibrary& shared();
    PhotoLibrary();
    ~PhotoLibrary();
    std::filesystem::path folder() const;
    std::vector<PhotoAsset> assets() const;
    // The new asset's identifier, or empty with the reason in `error`.
    std::string addImage(const UIImage& image, double creationDate, std::string* error);
    // The library shares the file's storage (a hard link) where it can, else
    // copies it; it never writes to an asset's file, so the caller may delete
    // its file afterwards.
    std::string addVideo(const std::filesystem::path& file, double creationDate, std::string* error);

private:
    // `place` gives a prepared file the name it is passed; `Placed::NameTaken` tries the next number.
    std::string add(PhotoAsset asset, const std::string& extension,
                    const std::function<Placed(const std::filesystem::path&)>& place, std::string* error);
    mutable std::mutex lock_;
    std::unique_ptr<LibraryRecord> record_;  // under lock_ (and the folder's lock)
};

}  // namespace platform
