// The host's launch with the library injected (its whole start-up sequence:
// framework loads, every hook group built so far, and the dark-mode rewrite
// of a 20,000-entry configuration file) against the host's own launch
// without it, in one run. A library loads once per process, so every
// iteration launches in a fresh child process forked from the same parent;
// both variants pay the fork and the host's own reading of the file.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LargeStartupConfiguration.h"
#include "host/app/HostApp.h"

namespace {

constexpr std::size_t kEntries = 20000;

struct Setup {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorl-bench-startup-" + std::to_string(getpid()));
    std::filesystem::path bundle = VORL_BINARY_DIR "/Facebook.app";
    std::string bytes = largeStartupConfiguration(kEntries);

    Setup() {
        // The app links its shared framework; every child starts with it loaded.
        dlopen((bundle / "Frameworks/FBSharedFramework.framework/FBSharedFramework").c_str(), RTLD_NOW | RTLD_GLOBAL);
    }
    ~Setup() { std::filesystem::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

[[noreturn]] void launchInChild(const Setup& s, bool inject) {
    writeWhole(startupConfigurationPath(s.root), s.bytes);
    host::HostOptions options;
    options.dataRoot = s.root;
    options.bundle = s.bundle;
    options.noInject = !inject;
    if (inject) options.insertLibraries = {VORL_BINARY_DIR "/lib/libvorl.so"};
    host::HostApp app(options);
    _exit(app.launch() ? 0 : 1);
}

void launch(benchmark::State& state, bool inject) {
    Setup& s = setup();
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) launchInChild(s, inject);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the launch failed");
    }
}

void BM_HostLaunchAlone(benchmark::State& state) { launch(state, false); }
BENCHMARK(BM_HostLaunchAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostLaunchWithLibrary(benchmark::State& state) { launch(state, true); }
BENCHMARK(BM_HostLaunchWithLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
