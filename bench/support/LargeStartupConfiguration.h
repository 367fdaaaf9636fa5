#pragma once

// A shared preferences file as the host keeps it, with many mobile-config
// entries (one in ten a dark-mode flag, all off), for the start-up benchmarks.

#include <cstddef>
#include <filesystem>
#include <string>

// The file's bytes, a binary property list.
std::string largeStartupConfiguration(std::size_t entries);

// Where the host and the library look for it under a data folder.
std::filesystem::path startupConfigurationPath(const std::filesystem::path& dataRoot);

// Writes `bytes` to `path`, creating its folders.
void writeWhole(const std::filesystem::path& path, const std::string& bytes);
