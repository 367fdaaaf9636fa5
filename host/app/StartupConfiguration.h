#pragma once

// The app's start-up configuration: the mobile-config flags it reads at
// launch from the shared preferences file of its app group, which it creates
// with its defaults when the file is missing.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace host {

struct StartupConfiguration {
    // Every "ios_darkmode_" flag, in the file's order, as the app read it.
    std::vector<std::pair<std::string, bool>> darkModeFlags;

    // The file; empty when the app group has no container.
    static std::filesystem::path file();
    // Reads the file, writing the defaults first when it is missing. A file
    // that cannot be read (or a folder in its place) is left as it is, and
    // the defaults are used.
    static StartupConfiguration load();
    // What the last launch read.
    static StartupConfiguration& current();
};

}  // namespace host
