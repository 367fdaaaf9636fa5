#pragma once

// Plays a scenario in a new simulator process, as a person runs vorl-sim,
// and keeps what it printed.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

struct SimRun {
    int status = -1;
    std::vector<std::string> lines;  // standard output and error, as they came
};

// `environment` is put before the command ("NAME='value' ").
inline SimRun playInSimulator(const std::string& scenario, const std::string& environment = "") {
    namespace fs = std::filesystem;
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / ("vorl-sim-run-" + std::to_string(rd()));
    fs::create_directories(dir);
    fs::path script = dir / "scenario.vorl";
    FILE* out = std::fopen(script.c_str(), "w");
    std::fputs(scenario.c_str(), out);
    std::fclose(out);
    std::string command = environment + "'" VORL_BINARY_DIR "/bin/vorl-sim' run '" + script.string() + "' --data '" +
                          (dir / "data").string() + "' 2>&1";
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) text.append(buf, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    fs::remove_all(dir);
    return run;
}
