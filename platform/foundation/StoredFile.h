#pragma once

// The one way the platform reads a file it keeps for the app (user defaults,
// the group preferences, the photo index): anything that cannot be read as a
// regular file (a folder in its place, a read error) is reported as
// unreadable, never thrown into the caller.

#include <filesystem>
#include <optional>
#include <string>

namespace platform::stored {

enum class Status { Missing, Unreadable, Read };

struct Contents {
    Status status = Status::Missing;
    std::string bytes;  // only with Status::Read
};

Contents read(const std::filesystem::path& path) noexcept;

// Moves what stands at `path` (file or folder) aside as `<name>.corrupt`, or
// `.corrupt.N` when that is taken, and says so on the console, naming `what`
// the file is. Returns the new path, or nullopt when the rename failed.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& path, const std::string& what) noexcept;

}  // namespace platform::stored
