#pragma once

#include <filesystem>

namespace platform {

// True when `file` is a whole MP4 (ISO base media) container: its top-level
// boxes, the first an "ftyp", span the file exactly, and one is a "moov".
// A box may give a 64-bit size, or 0 for "to the end of the file".
bool isMP4File(const std::filesystem::path& file);

}  // namespace platform
