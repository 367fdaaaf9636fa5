// The host's launch with the library injected (its whole start-up sequence:
// framework loads, every hook group built so far, and the dark-mode rewrite
// of a 20,000-entry configuration file) against the host's own launch
// without it, in one run. Each launch is a fresh child process forked from
// the same parent; the file is put back in the parent, outside the timing.
// A launch takes long enough that a single one would pass for a whole
// measurement: each variant runs for a fixed minimum time.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include "HostLaunch.h"
#include "LargeStartupConfiguration.h"

namespace {

constexpr std::size_t kEntries = 20000;

struct Setup {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorl-bench-startup-" + std::to_string(getpid()));
    std::string bytes = largeStartupConfiguration(kEntries);

    Setup() {
        // The app links its shared framework; every child starts with it loaded.
        dlopen(VORL_BINARY_DIR "/Facebook.app/Frameworks/FBSharedFramework.framework/FBSharedFramework",
               RTLD_NOW | RTLD_GLOBAL);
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

}  // namespace

BENCHMARK_MAIN();
