// Downloading one large file from a loopback server, in the same run: the
// curl command line (the baseline), the platform's URL session download task,
// and the whole media downloader (download, Documents copy, rename, photo
// library). Throughput is bytes_per_second; vs_curl is that throughput over
// curl's for the same file, curl running (untimed) before each of the
// variant's own downloads, so that the two are measured side by side. Memory: peak_rss_mb is the curl process's own peak
// (from its resource usage); peak_rss_growth_mb is how far this process's peak
// rose during the downloads, which must not follow the file's size (compare
// the 64 MB and 256 MB runs).
//
// Also one save into a photo library of 10 and of 5,000 assets: a save must
// cost the same whatever the library's size.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "FileServer.h"
#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/networking/NSURLSession.h"
#include "platform/photos/PhotoLibrary.h"
#include "tests/support/MP4Bytes.h"

extern char** environ;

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
        // A whole MP4: ftyp, moov, then an mdat of the size asked for.
        std::ofstream out(path, std::ios::binary);
        std::string head = makeBox("ftyp", "isom") + makeBox("moov", std::string(100, '\0'));
        uint64_t mdat = 16 + megabytes * kMiB;
        head += std::string("\0\0\0\x01mdat", 8);
        for (int shift = 56; shift >= 0; shift -= 8) head += static_cast<char>(mdat >> shift);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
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

// Runs curl as a child of its own and returns its peak resident size in KiB, -1 when it failed.
long runCurl(const std::string& url, const fs::path& out) {
    std::string outPath = out.string();
    const char* argv[] = {"curl", "-s", "-o", outPath.c_str(), url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

double secondsSince(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

// One curl download of the served file, its output removed untimed; the
// seconds it took, or a negative number when curl failed.
double timedCurl(const FileServer& server, long* peakKiB = nullptr) {
    fs::path out = workspace().root / "curl.out";
    auto began = std::chrono::steady_clock::now();
    long peak = runCurl(server.url("clip.mp4"), out);
    double seconds = secondsSince(began);
    fs::remove(out);
    if (peakKiB) *peakKiB = std::max(*peakKiB, peak);
    return peak < 0 ? -1 : seconds;
}

// A variant's throughput over curl's, curl running just before each of the
// variant's downloads (untimed), so both see the same machine.
struct CurlPairing {
    double curlSeconds = 0;
    double variantSeconds = 0;
    // Runs curl once; false when it failed (the benchmark is then skipped).
    bool runCurl(benchmark::State& state, const FileServer& server) {
        double seconds = timedCurl(server);
        if (seconds < 0) state.SkipWithError("curl failed");
        curlSeconds += std::max(seconds, 0.0);
        return seconds >= 0;
    }
    void add(benchmark::State& state, double seconds) {
        state.SetIterationTime(seconds);
        variantSeconds += seconds;
    }
    void report(benchmark::State& state) const {
        if (variantSeconds > 0) state.counters["vs_curl"] = curlSeconds / variantSeconds;
    }
};

void BM_CurlCommandLine(benchmark::State& state) {
    auto megabytes = static_cast<std::size_t>(state.range(0));
    FileServer server(workspace().file(megabytes));
    long peakKiB = 0;
    for (auto _ : state) {
        double seconds = timedCurl(server, &peakKiB);
        if (seconds < 0) state.SkipWithError("curl failed");
        state.SetIterationTime(std::max(seconds, 0.0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * megabytes * kMiB));
    state.counters["peak_rss_mb"] = static_cast<double>(peakKiB) / 1024.0;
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
    CurlPairing pairing;
    long start = startPeakMeasurement();
    for (auto _ : state) {
        if (!pairing.runCurl(state, server)) break;
        auto began = std::chrono::steady_clock::now();
        ObjectRef session = objc::send<ObjectRef>(
            NSURLSession::cls(), SEL_("sessionWithConfiguration:delegate:delegateQueue:"),
            objc::send<ObjectRef>(NSURLSessionConfiguration::cls(), SEL_("defaultSessionConfiguration")),
            objc::makeObject(objc::requireClass("BenchQuietDownloadDelegate")), nullptr);
        ObjectRef task =
            objc::send<ObjectRef>(session, SEL_("downloadTaskWithURL:"), NSURL::fromString(server.url("clip.mp4")));
        objc::send(task, SEL_("resume"));
        objc::send(session, SEL_("finishTasksAndInvalidate"));
        platform::MainQueue::shared().settle(std::chrono::minutes(2));
        pairing.add(state, secondsSince(began));
        auto* response = objc::as<NSHTTPURLResponse>(objc::send<ObjectRef>(task, SEL_("response")).get());
        if (!response || response->statusCode != 200 || objc::send<ObjectRef>(task, SEL_("error")))
            state.SkipWithError("the download failed");
    }
    finish(state, megabytes, start);
    pairing.report(state);
}

void BM_VorlMediaHelperSave(benchmark::State& state) {
    // dlerror() answers only once: keep its text for every repetition.
    static const std::string loadError = [] {
        if (dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL)) return std::string();
        return std::string(dlerror());
    }();
    if (!loadError.empty()) return state.SkipWithError(loadError.c_str());
    auto megabytes = static_cast<std::size_t>(state.range(0));
    FileServer server(workspace().file(megabytes));
    ObjectRef item = objc::makeObject(objc::requireClass("FBVideoPlaybackItem"));
    objc::send(item, SEL_("setHDPlaybackURL:"), NSURL::fromString(server.url("clip.mp4")));
    auto& photos = platform::PhotoLibrary::shared();
    CurlPairing pairing;
    long start = startPeakMeasurement();
    for (auto _ : state) {
        if (!pairing.runCurl(state, server)) break;
        auto began = std::chrono::steady_clock::now();
        ObjectRef helper = objc::send<ObjectRef>(objc::requireClass("VorlMediaHelper"), SEL_("alloc"));
        helper = objc::send<ObjectRef>(helper, SEL_("initWithFeedItem:"), item);
        objc::send(helper, SEL_("handleStoryItem"));
        helper = nullptr;
        platform::MainQueue::shared().settle(std::chrono::minutes(2));
        pairing.add(state, secondsSince(began));
        if (photos.assets().size() != 1) state.SkipWithError("the video was not saved");
        fs::remove_all(photos.folder());
        platform::MainQueue::shared().advance(1);
    }
    finish(state, megabytes, start);
    pairing.report(state);
}

// One video save into a library that holds `assets` already (entries in its
// index; the save does not look at their files).
void BM_PhotoLibrarySave(benchmark::State& state) {
    auto count = static_cast<std::size_t>(state.range(0));
    workspace();  // the data root
    auto& photos = platform::PhotoLibrary::shared();
    fs::remove_all(photos.folder());
    std::vector<platform::PhotoAsset> existing(count);
    for (std::size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04zu", i + 1);
        existing[i] = {name, platform::PhotoAsset::Kind::Photo, std::string(name) + ".PNG", "image.png", 1.0 * i};
    }
    fs::create_directories(photos.folder());
    platform::writeFileAtomically(photos.folder() / "index.json", platform::photoindex::formatIndex(existing));
    fs::path clip = workspace().root / "small.mp4";
    std::ofstream(clip, std::ios::binary) << makeMP4(64 * 1024);
    std::string error;
    photos.addVideo(clip, 0, &error);  // opens the library: not part of a save
    for (auto _ : state)
        if (photos.addVideo(clip, 0, &error).empty()) state.SkipWithError(error.c_str());
    state.counters["assets"] = static_cast<double>(count);
    fs::remove_all(photos.folder());
}
BENCHMARK(BM_PhotoLibrarySave)->Arg(10)->Arg(5000)->Unit(benchmark::kMicrosecond)->Iterations(200);

#define DOWNLOAD_BENCHMARK(fn) \
    BENCHMARK(fn)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)

DOWNLOAD_BENCHMARK(BM_CurlCommandLine);
DOWNLOAD_BENCHMARK(BM_URLSessionDownload);
DOWNLOAD_BENCHMARK(BM_VorlMediaHelperSave);

}  // namespace

BENCHMARK_MAIN();
