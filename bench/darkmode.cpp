// The dark-mode rewrite at 1,000, 20,000 and 100,000 configuration entries
// (binary shared preferences files), each against a baseline in the same run:
// - the host's whole launch with the library (a forked child, as in
//   bench_startup) against a round trip of the file through the `plistutil`
//   command line. plistutil only copies a file already in the format asked
//   for, so its round trip goes through XML and back: two processes, each
//   reading and writing the whole list;
// - the rewrite alone, in this process (read, switch the flags, write
//   atomically with a flush to disk), against libplist's own binary round
//   trip in memory (parse, then serialise to binary), and against a plain
//   atomic copy of the same file (read it, write it to a temporary file,
//   flush, rename): the least any rewrite that keeps the format can cost.
// The launches run first: once the rewrite has loaded the library here, a
// forked child would no longer run its start-up.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <plist/plist.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "HostLaunch.h"
#include "LargeStartupConfiguration.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/StoredFile.h"

extern char** environ;

namespace {

struct Setup {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vorl-bench-darkmode-" + std::to_string(getpid()));
    std::filesystem::path file = startupConfigurationPath(root);
    std::map<std::size_t, std::string> files;

    Setup() {
        // The app links its shared framework; every child starts with it loaded.
        dlopen(VORL_BINARY_DIR "/Facebook.app/Frameworks/FBSharedFramework.framework/FBSharedFramework",
               RTLD_NOW | RTLD_GLOBAL);
    }
    ~Setup() { std::filesystem::remove_all(root); }

    const std::string& bytes(std::size_t entries) {
        auto& b = files[entries];
        if (b.empty()) b = largeStartupConfiguration(entries);
        return b;
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void (*rewriteStep())() {
    static void (*step)() = [] {
        platform::Containers::shared().configure(setup().root, VORL_BINARY_DIR "/Facebook.app");
        std::filesystem::remove(setup().file);  // its start-up finds no file
        void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
        return library ? reinterpret_cast<void (*)()>(dlsym(library, "vorlDarkModeOverride")) : nullptr;
    }();
    return step;
}

void finish(benchmark::State& state, const std::string& bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["entries"] = static_cast<double>(state.range(0));
}

bool plistutil(const std::string& in, const std::string& out, const char* format) {
    const char* argv[] = {"plistutil", "-i", in.c_str(), "-o", out.c_str(), "-f", format, nullptr};
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, "plistutil", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_PlistutilRoundTrip(benchmark::State& state) {
    Setup& s = setup();
    const std::string& bytes = s.bytes(static_cast<std::size_t>(state.range(0)));
    std::string file = s.file.string(), xml = file + ".xml";
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(s.file, bytes);
        state.ResumeTiming();
        if (!plistutil(file, xml, "xml") || !plistutil(xml, file, "bin"))
            return state.SkipWithError("plistutil failed");
    }
    finish(state, bytes);
}

void BM_LaunchWithLibrary(benchmark::State& state) {
    Setup& s = setup();
    if (libraryLoadedHere()) return state.SkipWithError("the library is already loaded in this process");
    const std::string& bytes = s.bytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(s.file, bytes);
        state.ResumeTiming();
        if (!launchHostInChild(s.root, true)) return state.SkipWithError("the launch failed");
    }
    finish(state, bytes);
}

void BM_LibplistBinaryRoundTrip(benchmark::State& state) {
    const std::string& bytes = setup().bytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
        char* out = nullptr;
        uint32_t length = 0;
        plist_to_bin(root, &out, &length);
        if (!out) return state.SkipWithError("libplist failed");
        free(out);
        plist_free(root);
    }
    finish(state, bytes);
}

void BM_DarkModeRewrite(benchmark::State& state) {
    Setup& s = setup();
    const std::string& bytes = s.bytes(static_cast<std::size_t>(state.range(0)));
    auto rewrite = rewriteStep();
    if (!rewrite) return state.SkipWithError("cannot load libvorl");
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(s.file, bytes);
        state.ResumeTiming();
        rewrite();
    }
    finish(state, bytes);
}

void BM_AtomicCopy(benchmark::State& state) {
    Setup& s = setup();
    const std::string& bytes = s.bytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        writeWhole(s.file, bytes);
        state.ResumeTiming();
        platform::stored::Contents contents = platform::stored::read(s.file);
        if (contents.bytes.size() != bytes.size() || !platform::writeFileAtomically(s.file, contents.bytes))
            return state.SkipWithError("the copy failed");
    }
    finish(state, bytes);
}

// A few runs of the slowest cases are enough to see where they stand.
void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);
}

BENCHMARK(BM_PlistutilRoundTrip)->Apply(sizes);
BENCHMARK(BM_LaunchWithLibrary)->Apply(sizes);
BENCHMARK(BM_LibplistBinaryRoundTrip)->Apply(sizes);
BENCHMARK(BM_DarkModeRewrite)->Apply(sizes);
BENCHMARK(BM_AtomicCopy)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
