#pragma once

// The photo library's records: `index.json`, a JSON array of entries, and
// `index.journal`, one JSON entry a line appended per save since the index
// was last written.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PhotoAsset {
    enum class Kind { Photo, Video };
    std::string identifier;
    Kind kind = Kind::Photo;
    std::string file;          // in the library's folder
    std::string originalName;  // the name of the file it was made from
    double creationDate = 0;   // seconds since the reference date
};

namespace photoindex {

// The sound entries of an index; nullopt when the text is not a JSON array at all.
std::optional<std::vector<PhotoAsset>> parseIndex(const std::string& text);
std::string formatIndex(const std::vector<PhotoAsset>& assets);

// The sound entries of whole lines; a last line without its line end (an
// append cut short) is not read.
std::vector<PhotoAsset> parseJournal(const std::string& text);
// One journal line, line end included.
std::string journalLine(const PhotoAsset& asset);

}  // namespace photoindex
}  // namespace platform
