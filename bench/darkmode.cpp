// The library's dark-mode rewrite of a 20,000-entry shared preferences file
// (a binary property list), against a round trip of the same file through the
// `plistutil` command line, in one run. plistutil copies a file that is
// already in the format asked for, so its round trip goes through XML and
// back: two processes, each reading and writing the whole list. The rewrite
// also flushes the file to disk before it renames it into place.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LargeStartupConfiguration.h"
#include "platform/foundation/Containers.h"

extern char** environ;

namespace {

constexpr std::size_t kEntries = 20000;

struct Setup {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorl-bench-darkmode-" + std::to_string(getpid()));
    std::filesystem::path file = startupConfigurationPath(root);
    std::string bytes = largeStartupConfiguration(kEntries);
    void (*rewrite)() = nullptr;

    Setup() {
        platform::Containers::shared().configure(root, VORL_BINARY_DIR "/Facebook.app");
        // Loaded once; its start-up finds no file yet.
        void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
        if (library) rewrite = reinterpret_cast<void (*)()>(dlsym(library, "vorlDarkModeOverride"));
    }
    ~Setup() { std::filesystem::remove_all(root); }
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_DarkModeRewrite(benchmark::State& state) {
    Setup& s = setup();
    if (!s.rewrite) return state.SkipWithError("cannot load libvorl");
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(s.file, s.bytes);
        state.ResumeTiming();
        s.rewrite();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_DarkModeRewrite)->Unit(benchmark::kMillisecond)->UseRealTime();

bool plistutil(const std::string& in, const std::string& out, const char* format) {
    const char* argv[] = {"plistutil", "-i", in.c_str(), "-o", out.c_str(), "-f", format, nullptr};
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, "plistutil", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_PlistutilRoundTrip(benchmark::State& state) {
    Setup& s = setup();
    std::string file = s.file.string(), xml = file + ".xml";
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(s.file, s.bytes);
        state.ResumeTiming();
        if (!plistutil(file, xml, "xml") || !plistutil(xml, file, "bin"))
            return state.SkipWithError("plistutil failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.bytes.size()));
}
BENCHMARK(BM_PlistutilRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
