// Downloading one large file from a loopback server, in the same run: the
// curl command line (the baseline), the platform's URL session download task,
// and the whole media downloader (download, Documents copy, rename, photo
// library). Throughput is bytes_per_second; peak_rss_growth_mb is how far the
// process's peak memory rose during the downloads, which must not follow the
// file's size (compare the 64 MB and 256 MB runs).

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "FileServer.h"
#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSURLSession.h"
#include "platform/photos/PhotoLibrary.h"

namespace fs = std::filesystem;
using objc::ObjectRef;

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// A folder with the file to serve (an MP4 head, then filler) and a data root.
struct Workspace {
    fs::path root;
    Workspace() {
        root = fs::temp_directory_path() / ("vorl-bench-download-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "files");
        platform::Containers::shared().configure(root / "data", VORL_BINARY_DIR "/Facebook.app");
        platform::Device::shared().photoAuthorization = platform::Device::PhotoAuthorization::Authorized;
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path file(std::size_t megabytes) {
        fs::path path = root / "files" / ("clip" + std::to_string(megabytes) + ".mp4");
        if (fs::exists(path)) return path;
        std::ofstream out(path, std::ios::binary);
        const char ftyp[] = {0, 0, 0, 16, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 2, 0};
        out.write(ftyp, sizeof ftyp);
        std::string chunk(kMiB, '\x42');
        for (std::size_t i = 0; i < megabytes; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        return path;
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return 0;
}

// Starts a fresh peak-memory measurement; returns the resident size now.
long startPeakMeasurement() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKiB("VmRSS:");
}

void finish(benchmark::State& state, std::size_t megabytes, long startKiB) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * megabytes * kMiB));
    state.counters["peak_rss_growth_mb"] = static_cast<double>(statusKiB("VmHWM:") - startKiB) / 1024.0;
}

void BM_CurlCommandLine(benchmark::State& state) {
    auto megabytes = static_cast<std::size_t>(state.range(0));
    FileServer server(workspace().file(megabytes));
    fs::path out = workspace().root / "curl.out";
    std::string command = "curl -s -o '" + out.string() + "' '" + server.url("clip.mp4") + "'";
    long start = startPeakMeasurement();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
        state.PauseTiming();
        fs::remove(out);
        state.ResumeTiming();
    }
    finish(state, megabytes, start);
}

// A delegate that does nothing with the file: the transfer alone.
void ignoreFile(id, SEL, id, id, id) {}
objc::ClassRegistration quietDelegate("NSObject", [] {
    objc::ClassBuilder("BenchQuietDownloadDelegate", "NSObject")
        .method("URLSession:downloadTask:didFinishDownloadingToURL:", &ignoreFile)
        .build();
});

void BM_URLSessionDownload(benchmark::State& state) {
    auto megabytes = static_cast<std::size_t>(state.range(0));
    FileServer server(workspace().file(megabytes));
    long start = startPeakMeasurement();
    for (auto _ : state) {
        ObjectRef session = objc::send<ObjectRef>(
            NSURLSession::cls(), SEL_("sessionWithConfiguration:delegate:delegateQueue:"),
            objc::send<ObjectRef>(NSURLSessionConfiguration::cls(), SEL_("defaultSessionConfiguration")),
            objc::makeObject(objc::requireClass("BenchQuietDownloadDelegate")), nullptr);
        ObjectRef task =
            objc::send<ObjectRef>(session, SEL_("downloadTaskWithURL:"), NSURL::fromString(server.url("clip.mp4")));
        objc::send(task, SEL_("resume"));
        objc::send(session, SEL_("finishTasksAndInvalidate"));
        platform::MainQueue::shared().settle(std::chrono::minutes(2));
        auto* response = objc::as<NSHTTPURLResponse>(objc::send<ObjectRef>(task, SEL_("response")).get());
        if (!response || response->statusCode != 200 || objc::send<ObjectRef>(task, SEL_("error")))
            state.SkipWithError("the download failed");
    }
    finish(state, megabytes, start);
}

void BM_VorlMediaHelperSave(benchmark::State& state) {
    static void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
    if (!library) return state.SkipWithError(dlerror());
    auto megabytes = static_cast<std::size_t>(state.range(0));
    FileServer server(workspace().file(megabytes));
    ObjectRef item = objc::makeObject(objc::requireClass("FBVideoPlaybackItem"));
    objc::send(item, SEL_("setHDPlaybackURL:"), NSURL::fromString(server.url("clip.mp4")));
    auto& photos = platform::PhotoLibrary::shared();
    long start = startPeakMeasurement();
    for (auto _ : state) {
        ObjectRef helper = objc::send<ObjectRef>(objc::requireClass("VorlMediaHelper"), SEL_("alloc"));
        helper = objc::send<ObjectRef>(helper, SEL_("initWithFeedItem:"), item);
        objc::send(helper, SEL_("handleStoryItem"));
        helper = nullptr;
        platform::MainQueue::shared().settle(std::chrono::minutes(2));
        state.PauseTiming();
        if (photos.assets().size() != 1) state.SkipWithError("the video was not saved");
        fs::remove_all(photos.folder());
        platform::MainQueue::shared().advance(1);
        state.ResumeTiming();
    }
    finish(state, megabytes, start);
}

#define DOWNLOAD_BENCHMARK(fn) \
    BENCHMARK(fn)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)

DOWNLOAD_BENCHMARK(BM_CurlCommandLine);
DOWNLOAD_BENCHMARK(BM_URLSessionDownload);
DOWNLOAD_BENCHMARK(BM_VorlMediaHelperSave);

}  // namespace

BENCHMARK_MAIN();
