/*
 * Reads app-kept files into memory with a three-way status and renames unreadable ones out of the
 * way. Both functions catch every exception and report failure only through their result.
 */
#include "StoredFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "Transcript.h"

namespace fs = std::filesystem;

namespace platform::stored {

Contents read(const fs::path& path) noexcept {
    try {
        std::error_code ec;
        fs::file_status status = fs::status(path, ec);
        // Checked before ec, so a missing path counts as Missing whatever error code status()
        // left.
        if (status.type() == fs::file_type::not_found) return {Status::Missing, {}};
        if (ec || status.type() != fs::file_type::regular) return {Status::Unreadable, {}};
        std::ifstream in(path, std::ios::binary);
        if (!in) return {Status::Unreadable, {}};
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Reaching the end sets the eof and fail bits; only bad marks a real read error.
        if (in.bad()) return {Status::Unreadable, {}};
        return {Status::Read, std::move(bytes)};
    } catch (...) {
        return {Status::Unreadable, {}};
    }
}

std::optional<fs::path> setAside(const fs::path& path, const std::string& what) noexcept {
    try {
        std::error_code ec;
        fs::path aside = path;
        aside += ".corrupt";
        // Uses symlink_status, so a dangling link also counts as taken; with .corrupt and
        // .corrupt.1 present, the name becomes .corrupt.2.
        for (int n = 1; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n) {
            aside = path;
            aside += ".corrupt." + std::to_string(n);
        }
        fs::rename(path, aside, ec);
        if (ec) {
            NSLog(what + " at " + path.string() + " could not be read nor set aside: " + ec.message());
            return std::nullopt;
        }
        NSLog(what + " at " + path.string() + " could not be read; kept as " + aside.filename().string());
        return aside;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform::stored
