#pragma once

// Where the app's files live: the app bundle (read-only, built with the host)
// and, under a data root kept between runs, the app's container (Documents,
// Library/Preferences, tmp) and the containers of its app groups. The app's
// identity comes from its bundle's Info.plist: the container is named after
// `CFBundleName`, the app group is the first of
// `com.apple.security.application-groups` (the entitlement, which this
// stand-in carries in the Info.plist).

#include <filesystem>
#include <string>

#include "platform/runtime/Runtime.h"

namespace platform {

struct Containers {
    std::filesystem::path dataRoot;
    std::filesystem::path bundle;
    std::filesystem::path app;    // the app's own container
    std::filesystem::path group;  // the app group's container; empty when the app has none
    objc::ObjectRef info;         // the bundle's Info.plist, a dictionary
    std::string bundleIdentifier;
    std::string appGroup;  // the app group's identifier; empty when the app has none

    static Containers& shared();
    // Reads the app's identity from the bundle's Info.plist, points the
    // process at its folders, creates the containers' folders and removes the
    // temporary files that runs which have ended left in them. Throws
    // std::runtime_error when the bundle has no Info.plist naming the app.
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
