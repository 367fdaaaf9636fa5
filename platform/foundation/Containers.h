#pragma once

// Where the app's files live: the app bundle (read-only, built with the host)
// and, under a data root kept between runs, the app's container (Documents,
// Library/Preferences, tmp) and the containers of its app groups.

#include <filesystem>
#include <string>

namespace platform {

struct Containers {
    std::filesystem::path dataRoot;
    std::filesystem::path bundle;
    std::filesystem::path app;    // the app's own container
    std::filesystem::path group;  // the app group's container

    static constexpr const char* kAppGroup = "group.com.facebook.Facebook";

    static Containers& shared();
    // Points the process at its folders, creates the containers' folders and
    // removes the temporary files that runs which have ended left in them.
    void configure(const std::filesystem::path& dataRoot, const std::filesystem::path& bundle);
    std::filesystem::path documents() const { return app / "Documents"; }
    std::filesystem::path preferences() const { return app / "Library" / "Preferences"; }
    std::filesystem::path tmp() const { return app / "tmp"; }
    // The container of an app group the app belongs to; empty for any other group.
    std::filesystem::path groupContainer(const std::string& identifier) const;
};

// Writes `bytes` to `path` atomically: a temporary file in the same folder,
// flushed to disk, then renamed over the old one. False when any step fails
// (the old file, if any, is then untouched).
bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes);

// A name for a temporary file of this process: `Download_<pid>_<n>.tmp`.
std::string temporaryName();

// True for the name of a temporary file of the platform's own, in use or not.
bool isTemporaryName(const std::string& name);

// True for a temporary file of the platform's own (`<name>.tmp.<pid>.<n>` of
// the atomic writer, `Download_<pid>_<n>.tmp...` of temporaryName) whose
// process no longer runs.
bool isAbandonedTemporary(const std::string& name);

// Removes abandoned temporary files from `folder` and its subfolders.
void removeAbandonedTemporaries(const std::filesystem::path& folder);

}  // namespace platform
