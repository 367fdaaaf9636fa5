// The host's launch with the library injected (its whole start-up sequence:
// framework loads, every hook group built so far, and the dark-mode rewrite
// of a 20,000-entry configuration file) against the host's own launch
// without it, in one run. Each launch is a fresh child process forked from
// the same parent; the file is put back in the parent, outside the timing.
// A launch takes long enough that a single one would pass for a whole
// measurement: each variant runs for a fixed minimum time.
//
// The same two launches seen from outside: the whole `vorl-sim` process,
// launching the host on a data folder kept between launches (as a user's
// --data folder is), with the library and with --no-inject. Run with
// --benchmark_enable_random_interleaving and repetitions, so that the two
// alternate while the machine's load changes; the paired benchmark alternates
// them launch by launch, so that a change in load reaches both alike.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "HostLaunch.h"
#include "LargeStartupConfiguration.h"
#include "PairedBatches.h"

extern char** environ;

namespace {

constexpr std::size_t kEntries = 20000;

struct Setup {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorl-bench-startup-" + std::to_string(getpid()));
    std::string bytes = largeStartupConfiguration(kEntries);
    std::filesystem::path scenario = root / "launch.vorl";
    std::filesystem::path simData = root / "sim-data";

    Setup() {
        // The app links its shared framework; every child starts with it loaded.
        dlopen(VORL_BINARY_DIR "/Facebook.app/Frameworks/FBSharedFramework.framework/FBSharedFramework",
               RTLD_NOW | RTLD_GLOBAL);
        std::filesystem::create_directories(root);
        std::ofstream(scenario) << "launch\n";
    }
    ~Setup() { std::filesystem::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void launch(benchmark::State& state, bool inject) {
    Setup& s = setup();
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(startupConfigurationPath(s.root), s.bytes);
        state.ResumeTiming();
        if (!launchHostInChild(s.root, inject)) return state.SkipWithError("the launch failed");
    }
}

void BM_HostLaunchAlone(benchmark::State& state) { launch(state, false); }
BENCHMARK(BM_HostLaunchAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_HostLaunchWithLibrary(benchmark::State& state) { launch(state, true); }
BENCHMARK(BM_HostLaunchWithLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One whole `vorl-sim run` of the launch scenario; true when it ended well.
bool runSimulator(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = 0;
    bool started = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    return started && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> simulatorArguments(const Setup& s, bool inject) {
    std::vector<std::string> arguments = {VORL_BINARY_DIR "/bin/vorl-sim", "run", s.scenario.string(), "--data",
                                          s.simData.string()};
    if (!inject) arguments.push_back("--no-inject");
    return arguments;
}

void simulatorLaunch(benchmark::State& state, bool inject) {
    Setup& s = setup();
    const std::vector<std::string> arguments = simulatorArguments(s, inject);
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(startupConfigurationPath(s.simData), s.bytes);
        state.ResumeTiming();
        if (!runSimulator(arguments)) return state.SkipWithError("vorl-sim failed");
    }
}

void BM_SimLaunchAlone(benchmark::State& state) { simulatorLaunch(state, false); }
BENCHMARK(BM_SimLaunchAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SimLaunchWithLibrary(benchmark::State& state) { simulatorLaunch(state, true); }
BENCHMARK(BM_SimLaunchWithLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The two launches in turn, one at a time; the "ratio" counter is the figure.
void BM_SimLaunchWithLibraryOverAlone(benchmark::State& state) {
    Setup& s = setup();
    const std::vector<std::string> alone = simulatorArguments(s, false), withLibrary = simulatorArguments(s, true);
    bool failed = false;
    pairedBatches(
        state, [&] { failed |= !runSimulator(alone); }, [&] { failed |= !runSimulator(withLibrary); }, 1,
        [&] { writeWhole(startupConfigurationPath(s.simData), s.bytes); });
    if (failed) state.SkipWithError("vorl-sim failed");
}
BENCHMARK(BM_SimLaunchWithLibraryOverAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace

BENCHMARK_MAIN();
