#include "DataRoot.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace sim {

namespace {

// Left in each data folder the simulator made, so that --fresh never empties another one.
constexpr const char* kMarker = ".vorl-data";

void emptyFolder(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

}  // namespace

DataRoot::DataRoot(const std::optional<fs::path>& requested, bool fresh) {
    if (requested) {
        path_ = fs::absolute(*requested);
        // A folder with other things in it is used, but never marked, so never emptied.
        bool ours = !fs::exists(path_) || fs::is_empty(path_) || fs::exists(path_ / kMarker);
        if (fresh && !ours)
            throw std::runtime_error("--fresh: " + path_.string() + " is not a vorl-sim data folder; not emptying it");
        if (fresh && fs::exists(path_)) emptyFolder(path_);
        fs::create_directories(path_);
        if (ours) std::ofstream(path_ / kMarker).flush();
    } else {
        std::string pattern = (fs::temp_directory_path() / "vorl-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
        path_ = pattern;
        temporary_ = true;
    }
}

DataRoot::~DataRoot() {
    std::error_code ignored;
    if (temporary_) fs::remove_all(path_, ignored);
}

}  // namespace sim
