/*
 * Converts photo entries to and from JSON: the index as one indented array, the journal as one
 * compact object per line. Parsing runs in non-throwing mode, so malformed text becomes a
 * discarded value instead of an exception. Every item goes through entryFrom, which drops entries
 * failing its checks.
 */
#include "PhotoIndex.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace platform::photoindex {

using nlohmann::json;

namespace {

const char* kindName(PhotoAsset::Kind kind) { return kind == PhotoAsset::Kind::Video ? "video" : "photo"; }

// An entry with a field of the wrong type, or a file that is not a bare name
// in the library's folder, is passed over rather than trusted.
std::optional<PhotoAsset> entryFrom(const json& item) {
    if (!item.is_object()) return std::nullopt;
    auto text = [&](const char* key) {
        auto it = item.find(key);
        return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    PhotoAsset a;
    a.identifier = text("id");
    // Any kind other than exactly "video", a missing one included, reads as a photo.
    a.kind = text("kind") == "video" ? PhotoAsset::Kind::Video : PhotoAsset::Kind::Photo;
    a.file = text("file");
    a.originalName = text("original");
    auto created = item.find("created");
    a.creationDate = created != item.end() && created->is_number() ? created->get<double>() : 0.0;
    // Example: "sub/a.png" has filename "a.png" and is refused, as are ".hidden" and "..".
    if (a.identifier.empty() || a.file.empty() || std::filesystem::path(a.file).filename() != a.file ||
        a.file.starts_with("."))
        return std::nullopt;
    return a;
}

json entryJson(const PhotoAsset& a) {
    return {{"id", a.identifier},
            {"kind", kindName(a.kind)},
            {"file", a.file},
            {"original", a.originalName},
            {"created", a.creationDate}};
}

}  // namespace

std::optional<std::vector<PhotoAsset>> parseIndex(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) return std::nullopt;
    std::vector<PhotoAsset> assets;
    for (const json& item : doc)
        if (auto a = entryFrom(item)) assets.push_back(std::move(*a));
    return assets;
}

std::string formatIndex(const std::vector<PhotoAsset>& assets) {
    json doc = json::array();
    for (const PhotoAsset& a : assets) doc.push_back(entryJson(a));
    // error_handler_t::replace turns invalid UTF-8 in strings into U+FFFD instead of throwing.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::vector<PhotoAsset> parseJournal(const std::string& text) {
    std::vector<PhotoAsset> assets;
    // Only text ending in a newline is parsed; a line that is not JSON parses as discarded and
    // entryFrom drops it.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        if (auto a = entryFrom(json::parse(text.substr(start, end - start), nullptr, false))) assets.push_back(*a);
    return assets;
}

std::string journalLine(const PhotoAsset& asset) {
    return entryJson(asset).dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace platform::photoindex
