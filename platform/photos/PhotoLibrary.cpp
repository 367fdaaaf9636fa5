#include "PhotoLibrary.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/foundation/Containers.h"
#include "platform/uikit/UIImage.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* kindName(PhotoAsset::Kind kind) { return kind == PhotoAsset::Kind::Video ? "video" : "photo"; }

std::vector<PhotoAsset> readIndex(const fs::path& index) {
    std::vector<PhotoAsset> assets;
    std::ifstream in(index);
    if (!in) return assets;
    json doc = json::parse(in, nullptr, false);
    if (!doc.is_array()) return assets;
    // An entry with a field of the wrong type, or a file that is not a bare name
    // in the library's folder, is passed over rather than trusted.
    auto text = [](const json& item, const char* key) {
        auto it = item.find(key);
        return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const json& item : doc) {
        if (!item.is_object()) continue;
        PhotoAsset a;
        a.identifier = text(item, "id");
        a.kind = text(item, "kind") == "video" ? PhotoAsset::Kind::Video : PhotoAsset::Kind::Photo;
        a.file = text(item, "file");
        a.originalName = text(item, "original");
        auto created = item.find("created");
        a.creationDate = created != item.end() && created->is_number() ? created->get<double>() : 0.0;
        if (a.identifier.empty() || a.file.empty() || fs::path(a.file).filename() != a.file || a.file.starts_with("."))
            continue;
        assets.push_back(std::move(a));
    }
    return assets;
}

bool writeIndex(const fs::path& index, const std::vector<PhotoAsset>& assets) {
    json doc = json::array();
    for (const PhotoAsset& a : assets)
        doc.push_back({{"id", a.identifier},
                       {"kind", kindName(a.kind)},
                       {"file", a.file},
                       {"original", a.originalName},
                       {"created", a.creationDate}});
    return writeFileAtomically(index, doc.dump(2) + "\n");
}

}  // namespace

PhotoLibrary& PhotoLibrary::shared() {
    static auto* library = new PhotoLibrary;
    return *library;
}

fs::path PhotoLibrary::folder() const { return Containers::shared().dataRoot / "Media" / "PhotoLibrary"; }

std::vector<PhotoAsset> PhotoLibrary::assets() const {
    std::lock_guard guard(lock_);
    return readIndex(folder() / "index.json");
}

std::string PhotoLibrary::add(PhotoAsset asset, const std::string& extension,
                              const std::function<bool(const fs::path&)>& write, std::string* error) {
    std::lock_guard guard(lock_);
    fs::path dir = folder();
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::vector<PhotoAsset> assets = readIndex(dir / "index.json");
    // Numbered after the highest one so far, so a number is never reused.
    unsigned long number = 0;
    for (const PhotoAsset& a : assets)
        if (a.identifier.starts_with("IMG_"))
            number = std::max(number, std::strtoul(a.identifier.c_str() + 4, nullptr, 10));
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04lu", number + 1);
    asset.identifier = name;
    asset.file = asset.identifier + extension;
    fs::path target = dir / asset.file;
    if (!write(target)) {
        fs::remove(target, ec);
        if (error) *error = "the asset could not be stored";
        return {};
    }
    assets.push_back(asset);
    if (!writeIndex(dir / "index.json", assets)) {
        fs::remove(target, ec);
        if (error) *error = "the library's index could not be written";
        return {};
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
    return add(
        asset, ".PNG", [&](const fs::path& target) { return writeFileAtomically(target, png); }, error);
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
    return add(
        asset, ".MP4", [&](const fs::path& target) { return fs::copy_file(file, target, ec); }, error);
}

bool isMP4File(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[8] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    uint32_t boxSize = (uint32_t{head[0]} << 24) | (uint32_t{head[1]} << 16) | (uint32_t{head[2]} << 8) | head[3];
    std::error_code ec;
    return std::equal(head + 4, head + 8, "ftyp") && boxSize >= 8 && boxSize <= fs::file_size(file, ec);
}

}  // namespace platform
