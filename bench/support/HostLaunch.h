#pragma once

// The host's launch in a child process forked from the benchmark: a library
// loads once per process, so every launch needs a fresh one. The child pays
// the host's whole launch (with the library: its whole start-up sequence).

#include <filesystem>

// True when the child launched the host and ended well. The library must not
// be loaded in this process already (its start-up would not run again).
bool launchHostInChild(const std::filesystem::path& dataRoot, bool inject);

// Whether this process has loaded the library itself.
bool libraryLoadedHere();
