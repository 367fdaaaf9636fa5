#pragma once

// Files of the simulated device that lie outside the app's containers, such
// as "/Library/Application Support/...": they live under <data root>/Device.

#include <filesystem>
#include <string>

namespace platform {

std::filesystem::path deviceRoot();
// Where the absolute device path `path` lies on disk (under deviceRoot()).
std::filesystem::path deviceFile(const std::string& path);

}  // namespace platform
