#pragma once

// The folder the app's containers live in for one run: the one asked for
// (kept between runs), or a fresh temporary one that is removed at exit.

#include <filesystem>
#include <optional>

namespace sim {

class DataRoot {
public:
    // Throws std::runtime_error when the folder cannot be made, or when `fresh`
    // asks to empty a folder that does not look like a data folder.
    DataRoot(const std::optional<std::filesystem::path>& requested, bool fresh);
    ~DataRoot();
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // True for the temporary folder made when none was asked for.
    bool temporary() const { return temporary_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

}  // namespace sim
