#pragma once

// The vorl-sim command line: a program command (run FILE, shell, demo, paths,
// help, version) and options that may come before or after it.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace sim {

struct ProgramOptions {
    std::string command = "demo";
    std::string file;                               // run's scenario; "-" is standard input
    std::optional<std::filesystem::path> dataRoot;  // --data DIR or --data=DIR
    bool fresh = false;                             // --fresh
    bool noInject = false;                          // --no-inject
};

// Reads the arguments after the program name; nothing (with a reason) when they make no sense.
std::optional<ProgramOptions> parseOptions(std::span<const std::string> arguments, std::string* error);

// The usage text of `vorl-sim help`, before the list of scenario commands.
const char* programUsage();

}  // namespace sim
