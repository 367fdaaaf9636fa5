#pragma once

// Copying and placing files without reading them through user memory where
// the file system allows it, and without ever replacing a file that exists.

#include <filesystem>

namespace platform {

// Copies `from` to `to`, which must not exist yet: a clone of the file's
// extents (FICLONE) where the file system shares them, else an in-kernel copy
// (copy_file_range), else a plain copy. False when it fails; a partial copy is
// then removed.
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// A copy of `from` at `to` (which must not exist yet) for a file that neither
// name is written through again: a clone where the file system shares
// extents, else a second name for the same file (a hard link), else a copy.
bool cloneOrLinkFile(const std::filesystem::path& from, const std::filesystem::path& to);

enum class Placed { Done, NameTaken, Failed };

// Gives the file at `from` the new name `to` as well (a hard link), never
// replacing what is at `to`. The file at `from` stays.
Placed linkNew(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` to `to` unless something is at `to` already.
Placed renameNew(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
