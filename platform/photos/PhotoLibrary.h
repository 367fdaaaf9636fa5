#pragma once

// The device's photo library: a folder under the data root holding a copy of
// every asset and an index of them. A video must be an MP4 container and an
// image must have pixels; anything else is refused and leaves the library as
// it was. Safe to use from any thread.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct UIImage;

namespace platform {

struct PhotoAsset {
    enum class Kind { Photo, Video };
    std::string identifier;
    Kind kind = Kind::Photo;
    std::string file;          // in the library's folder
    std::string originalName;  // the name of the file it was made from
    double creationDate = 0;   // seconds since the reference date
};

class PhotoLibrary {
public:
    static PhotoLibrary& shared();
    std::filesystem::path folder() const;
    std::vector<PhotoAsset> assets() const;
    // The new asset's identifier, or empty with the reason in `error`.
    std::string addImage(const UIImage& image, double creationDate, std::string* error);
    std::string addVideo(const std::filesystem::path& file, double creationDate, std::string* error);

private:
    std::string add(PhotoAsset asset, const std::string& extension,
                    const std::function<bool(const std::filesystem::path&)>& write, std::string* error);
    mutable std::mutex lock_;
};

// True when `file` starts like an MP4 (ISO base media) container: a box whose type is "ftyp".
bool isMP4File(const std::filesystem::path& file);

}  // namespace platform
