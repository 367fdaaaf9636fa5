// URL sessions against a loopback server: what the delegate hears, on which
// thread, what becomes of the downloaded file, and when the session lets its
// delegate go.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/networking/NSURLSession.h"
#include "platform/foundation/Transcript.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TransferThreads.h"

namespace fs = std::filesystem;
using objc::ObjectRef;

namespace {

// What a delegate heard, in order.
struct Heard {
    // Appended by note() in call order, with entries such as progress, finished, completed or
    // failed, and invalid.
    std::vector<std::string> events;
    int64_t reportedBytes = 0;  // sum of the didWriteData counts
    // The expected total from the latest progress report; -1 when the server gives no length, as
    // for /chunked.
    int64_t lastExpected = 0;
    std::string fileContents;  // the downloaded file, read during the callback
    // Kept so a test can check the file is gone after the callback. It stays empty if didFinish
    // never ran.
    std::string filePath;
    // Left at 0 when the task's response is not an HTTP response.
    long status = 0;
    std::string suggestedName;
    long errorCode = 0;
    // Distinct threads any callback ran on; a size of 1 shows every callback came from one queue.
    std::set<std::thread::id> threads;
};

// One lock for every delegate's Heard and for freedDelegateEvents, since callbacks run on the
// session's queue while the test reads.
std::mutex heardLock;

// The events of the delegate that was freed last.
std::vector<std::string> freedDelegateEvents;

// Instance storage of TestDownloadDelegate. The destructor copies its events out, so a test can
// read them after the session has freed the delegate and the weak reference has expired.
struct RecordingDelegate : objc_object {
    ~RecordingDelegate() override {
        std::lock_guard guard(heardLock);
        freedDelegateEvents = heard.events;
    }
    Heard heard;
    // Set to make the next progress report cancel the session.
    bool cancelAtFirstReport = false;
};

void note(id obj, const std::string& event) {
    std::lock_guard guard(heardLock);
    objc::self<RecordingDelegate>(obj).heard.events.push_back(event);
    objc::self<RecordingDelegate>(obj).heard.threads.insert(std::this_thread::get_id());
}

// The unnamed long is totalBytesWritten and is unused. Summing the per-call `bytes` lets the test
// check that the reports add up to the body size.
void didWriteData(id obj, SEL, id session, id, long bytes, long, long expected) {
    note(obj, "progress");
    {
        std::lock_guard guard(heardLock);
        objc::self<RecordingDelegate>(obj).heard.reportedBytes += bytes;
        objc::self<RecordingDelegate>(obj).heard.lastExpected = expected;
    }
    // Invalidating from inside the report cancels the running task. The delegate then hears failed
    // and, last, invalid.
    if (objc::self<RecordingDelegate>(obj).cancelAtFirstReport) objc::send(session, SEL_("invalidateAndCancel"));
}

// The file is read during the callback because the session deletes it once the callback returns.
void didFinish(id obj, SEL, id, id task, id location) {
    note(obj, "finished");
    // objc::as yields null for a non-HTTP response, which leaves status 0 and an empty suggested
    // name.
    auto* response = objc::as<NSHTTPURLResponse>(objc::send<ObjectRef>(task, SEL_("response")).get());
    std::string path = objc::textOf(objc::send<ObjectRef>(location, SEL_("path")));
    std::ifstream in(path, std::ios::binary);
    std::lock_guard guard(heardLock);
    objc::self<RecordingDelegate>(obj).heard.filePath = path;
    objc::self<RecordingDelegate>(obj).heard.fileContents.assign(std::istreambuf_iterator<char>(in), {});
    objc::self<RecordingDelegate>(obj).heard.status = response ? response->statusCode : 0;
    objc::self<RecordingDelegate>(obj).heard.suggestedName = response ? response->suggestedFilename : "";
}

// `error` decides both the event name and errorCode; a code of 0 stands for success.
void didComplete(id obj, SEL, id, id, id error) {
    note(obj, error ? "failed" : "completed");
    std::lock_guard guard(heardLock);
    objc::self<RecordingDelegate>(obj).heard.errorCode = error ? objc::send<long>(error, SEL_("code")) : 0;
}

void didBecomeInvalid(id obj, SEL, id, id) { note(obj, "invalid"); }

// Registers TestDownloadDelegate as an NSObject subclass whose instances are RecordingDelegate,
// answering the four delegate selectors with the functions above.
objc::ClassRegistration delegateClass("NSObject", [] {
    objc::ClassBuilder("TestDownloadDelegate", "NSObject")
        .instances<RecordingDelegate>()
        .method("URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:", &didWriteData)
        .method("URLSession:downloadTask:didFinishDownloadingToURL:", &didFinish)
        .method("URLSession:task:didCompleteWithError:", &didComplete)
        .method("URLSession:didBecomeInvalidWithError:", &didBecomeInvalid)
        .build();
});

// 300 KiB of MP4 data, served whole by /media/clip.mp4 and in 32 KiB pieces by /chunked.
const std::string kBody = makeMP4(300 * 1024);

class URLSessionTest : public TempDataRoot {
protected:
    void SetUp() override {
        server = std::make_unique<LoopbackHttpServer>([](httplib::Server& s, LoopbackHttpServer& self) {
            s.Get("/media/clip.mp4",
                  [](const httplib::Request&, httplib::Response& r) { r.set_content(kBody, "video/mp4"); });
            s.Get("/named", [](const httplib::Request&, httplib::Response& r) {
                r.set_header("Content-Disposition", "attachment; filename=\"../../escape.mp4\"");
                r.set_content("x", "video/mp4");
            });
            s.Get("/missing.mp4", [](const httplib::Request&, httplib::Response& r) {
                r.status = 404;
                r.set_content("not here", "text/plain");
            });
            // The body is sent chunked with no length, which is why the delegate's expected total
            // is -1 for this path.
            s.Get("/chunked", [](const httplib::Request&, httplib::Response& r) {
                r.set_chunked_content_provider("video/mp4", [](std::size_t offset, httplib::DataSink& sink) {
                    // offset counts bytes already sent. For 300 KiB in 32 KiB pieces that is nine
                    // full pieces and a last one of 12 KiB, after which the sink is closed.
                    if (offset >= kBody.size()) {
                        sink.done();
                        return true;
                    }
                    return sink.write(kBody.data() + offset, std::min<std::size_t>(32 * 1024, kBody.size() - offset));
                });
            });
            // Promises 1 MiB, sends half and hangs up.
            s.Get("/cut", [](const httplib::Request&, httplib::Response& r) {
                // Returning false from the provider ends the response with its promised length
                // unmet, which the session reports as NSURLErrorNetworkConnectionLost.
                r.set_content_provider(1024 * 1024, "video/mp4",
                                       [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                           if (offset >= 512 * 1024) return false;
                                           std::string piece(64 * 1024, 'c');
                                           return sink.write(piece.data(), piece.size());
                                       });
            });
            // A 64 MiB body in 64 KiB pieces whose delivery waits on the server's gate; the cancel
            // test opens that gate only after cancelling.
            s.Get("/gated", self.gatedBody(64 * 1024 * 1024, 64 * 1024));
        });
    }
    void TearDown() override {
        server.reset();
        platform::MainQueue::shared().settle();
    }

    // A session with a fresh recording delegate, which the session alone keeps.
    ObjectRef startDownload(const std::string& url, objc::WeakRef<objc_object>* delegateOut,
                            bool cancelAtFirstReport = false) {
        // `delegate` is dropped when this returns, so delegate.expired() later shows exactly when
        // the session released it.
        ObjectRef delegate = objc::makeObject(objc::requireClass("TestDownloadDelegate"));
        objc::self<RecordingDelegate>(delegate).cancelAtFirstReport = cancelAtFirstReport;
        *delegateOut = objc::WeakRef<objc_object>(delegate.get());
        ObjectRef configuration =
            objc::send<ObjectRef>(NSURLSessionConfiguration::cls(), SEL_("defaultSessionConfiguration"));
        ObjectRef session =
            objc::send<ObjectRef>(NSURLSession::cls(), SEL_("sessionWithConfiguration:delegate:delegateQueue:"),
                                  configuration, delegate, nullptr);
        ObjectRef task = objc::send<ObjectRef>(session, SEL_("downloadTaskWithURL:"), NSURL::fromString(url));
        // High priority is what the network trace line reports as "(priority high)".
        objc::send(task, SEL_("setPriority:"), NSURLSessionTaskPriorityHigh);
        objc::send(task, SEL_("resume"));
        // The task is not returned. Tests reach its outcome only through the delegate and end it
        // through the session.
        return session;
    }

    // The weak reference is locked first, so a delegate already freed yields an empty Heard rather
    // than a read of freed memory.
    static Heard heard(const objc::WeakRef<objc_object>& delegate) {
        ObjectRef d = delegate.lock();
        std::lock_guard guard(heardLock);
        return d ? objc::self<RecordingDelegate>(d).heard : Heard{};
    }

    // Used after a download to check that no download file is left in the container's tmp folder.
    bool tmpIsEmpty() const { return fs::is_empty(platform::Containers::shared().tmp()); }

    std::unique_ptr<LoopbackHttpServer> server;
};

TEST_F(URLSessionTest, ADownloadReportsItsProgressHandsOverTheFileAndDeletesIt) {
    // Network tracing is on so the request line can be found in the transcript; it is switched off
    // again at the end.
    platform::setTracing("network", true);
    objc::WeakRef<objc_object> delegate;
    ObjectRef session = startDownload(server->url("/media/clip.mp4"), &delegate);
    platform::MainQueue::shared().settle();

    Heard h = heard(delegate);
    ASSERT_FALSE(h.events.empty());
    // The events open with progress and close with finished then completed. How many progress
    // events come between depends on how the body arrives.
    EXPECT_EQ(h.events.front(), "progress");
    EXPECT_EQ(std::vector<std::string>(h.events.end() - 2, h.events.end()),
              (std::vector<std::string>{"finished", "completed"}));
    EXPECT_EQ(h.reportedBytes, static_cast<int64_t>(kBody.size())) << "the reports add up to the body";
    EXPECT_EQ(h.lastExpected, static_cast<int64_t>(kBody.size()));
    EXPECT_EQ(h.fileContents, kBody);
    EXPECT_EQ(h.status, 200);
    EXPECT_EQ(h.suggestedName, "clip.mp4");
    EXPECT_EQ(h.threads.size(), 1u) << "one serial queue";
    EXPECT_EQ(h.threads.count(std::this_thread::get_id()), 0u) << "not the main thread";
    // filePath was recorded during the callback, so its absence now shows the file was removed
    // after the callback returned.
    EXPECT_FALSE(fs::exists(h.filePath)) << "deleted once the callback has returned";
    EXPECT_TRUE(tmpIsEmpty());
    auto lines = platform::Transcript::shared().lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "network: GET " + server->url("/media/clip.mp4") + " (priority high)"),
        lines.end());
    platform::setTracing("network", false);
}

// Settling lets the download finish. The delegate still lives because the session holds it until
// invalidated and idle.
TEST_F(URLSessionTest, TheSessionKeepsItsDelegateUntilInvalidatedAndIdle) {
    objc::WeakRef<objc_object> delegate;
    ObjectRef session = startDownload(server->url("/media/clip.mp4"), &delegate);
    platform::MainQueue::shared().settle();
    EXPECT_FALSE(delegate.expired()) << "a session that is not invalidated keeps its delegate";

    objc::send(session, SEL_("finishTasksAndInvalidate"));
    platform::MainQueue::shared().settle();
    EXPECT_TRUE(delegate.expired()) << "let go once invalid";
    // An invalidated session returns nil for a new task, so /x is never requested.
    EXPECT_EQ(objc::send<ObjectRef>(session, SEL_("downloadTaskWithURL:"), NSURL::fromString(server->url("/x"))),
              nullptr)
        << "no new tasks after invalidation";
}

// What the server answered, as the delegate hears it once the file is handed over.
struct AnswerCase {
    const char* name;
    const char* path;
    long status;
    int64_t expectedLength;  // -1 when the server does not say
    // A pointer, so every case refers to the one kBody rather than holding its own 300 KiB string.
    const std::string* body;
    const char* suggestedName;
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kNotHere = "not here";
const std::string kOneByte = "x";

// Parameterised form of the fixture, so each case gets URLSessionTest's server and helpers.
class URLSessionAnswerTest : public URLSessionTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(URLSessionAnswerTest, TheDelegateHearsTheAnswerAndGetsItsBody) {
    const AnswerCase& c = GetParam();
    objc::WeakRef<objc_object> delegate;
    ObjectRef session = startDownload(server->url(c.path), &delegate);
    platform::MainQueue::shared().settle();
    Heard h = heard(delegate);
    EXPECT_EQ(h.status, c.status);
    EXPECT_EQ(h.lastExpected, c.expectedLength);
    EXPECT_EQ(h.fileContents, *c.body);
    EXPECT_EQ(h.suggestedName, c.suggestedName);
    // The min keeps the range valid when fewer than two events arrived, where end() - 2 would fall
    // before begin().
    EXPECT_EQ(std::vector<std::string>(h.events.end() - std::min<std::size_t>(2, h.events.size()), h.events.end()),
              (std::vector<std::string>{"finished", "completed"}));
    objc::send(session, SEL_("finishTasksAndInvalidate"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, URLSessionAnswerTest,
    ::testing::Values(AnswerCase{"UnknownLengthIsMinusOne", "/chunked", 200, -1, &kBody, "chunked"},
                      // An error status is an answer too: its body is handed over with it.
                      AnswerCase{"ErrorStatusStillDeliversTheBody", "/missing.mp4", 404, 8, &kNotHere, "missing.mp4"},
                      // A name the server suggests loses its folders.
                      AnswerCase{"SuggestedNameIsReducedToABareName", "/named", 200, 1, &kOneByte, "escape.mp4"}),
    [](const auto& info) { return info.param.name; });

// The address is built from the running server, so a case can use its port or ignore it.
struct FailureCase {
    const char* name;
    std::string (*url)(const LoopbackHttpServer&);
    long errorCode;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class URLSessionFailureTest : public URLSessionTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(URLSessionFailureTest, AFailedTransferCompletesWithAnErrorAndLeavesNoFile) {
    objc::WeakRef<objc_object> delegate;
    ObjectRef session = startDownload(GetParam().url(*server), &delegate);
    platform::MainQueue::shared().settle();
    Heard h = heard(delegate);
    ASSERT_FALSE(h.events.empty());
    EXPECT_EQ(h.events.back(), "failed");
    // No finished event means no file was handed over for a failed transfer.
    EXPECT_EQ(std::count(h.events.begin(), h.events.end(), "finished"), 0);
    EXPECT_EQ(h.errorCode, GetParam().errorCode);
    EXPECT_TRUE(tmpIsEmpty());
    objc::send(session, SEL_("finishTasksAndInvalidate"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, URLSessionFailureTest,
    ::testing::Values(
        FailureCase{"CutMidTransfer", [](const LoopbackHttpServer& s) { return s.url("/cut"); },
                    NSURLErrorNetworkConnectionLost},
        FailureCase{"NobodyListening",
                    [](const LoopbackHttpServer&) { return std::string("http://127.0.0.1:1/clip.mp4"); },
                    NSURLErrorCannotConnectToHost},
        // Addresses from outside never reach local files.
        FailureCase{"LocalFile", [](const LoopbackHttpServer&) { return std::string("file:///etc/hostname"); }, -1002}),
    [](const auto& info) { return info.param.name; });

// Replacing the tmp folder with a file leaves the download nowhere to write. It must fail with
// NSURLErrorCannotCreateFile and not fall back to the system temporary folder.
TEST_F(URLSessionTest, ATmpThatIsNotAFolderFailsTheDownloadAndNothingIsWrittenElsewhere) {
    fs::path tmp = platform::Containers::shared().tmp();
    fs::remove(tmp);
    writeFile(tmp, "a file where the folder belongs");
    // Counts entries in the system temporary folder named like download files. A fallback write
    // there would raise the count between before and after.
    auto downloadsInSystemTmp = [] {
        std::size_t n = 0;
        for (auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            n += entry.path().filename().string().starts_with("Download_");
        return n;
    };
    std::size_t before = downloadsInSystemTmp();
    objc::WeakRef<objc_object> delegate;
    ObjectRef session = startDownload(server->url("/media/clip.mp4"), &delegate);
    platform::MainQueue::shared().settle();
    Heard h = heard(delegate);
    EXPECT_EQ(std::count(h.events.begin(), h.events.end(), "finished"), 0);
    ASSERT_FALSE(h.events.empty());
    EXPECT_EQ(h.events.back(), "failed");
    EXPECT_EQ(h.errorCode, NSURLErrorCannotCreateFile);
    EXPECT_TRUE(h.filePath.empty());
    EXPECT_EQ(downloadsInSystemTmp(), before);
    // The file standing in tmp's place keeps its contents, so the download did not overwrite it.
    EXPECT_EQ(readFile(tmp), "a file where the folder belongs");
    objc::send(session, SEL_("finishTasksAndInvalidate"));
}

// Thread starts fail only while `failing` lives. The download's only event is then failed, and
// invalidating the session afterwards frees the delegate.
TEST_F(URLSessionTest, ADownloadWhoseTransferCannotStartFailsAndTheSessionCanEnd) {
    objc::WeakRef<objc_object> delegate;
    ObjectRef session;
    {
        FailingThreadStarts failing(&noThreadCanStart);
        session = startDownload(server->url("/media/clip.mp4"), &delegate);
        platform::MainQueue::shared().settle();
    }
    Heard h = heard(delegate);
    EXPECT_EQ(h.events, std::vector<std::string>{"failed"});
    EXPECT_EQ(h.errorCode, NSURLErrorUnknown);
    EXPECT_FALSE(platform::MainQueue::shared().busy()) << "nothing is left in flight";
    EXPECT_TRUE(tmpIsEmpty());
    objc::send(session, SEL_("finishTasksAndInvalidate"));
    platform::MainQueue::shared().settle();
    EXPECT_TRUE(delegate.expired()) << "the failed task no longer keeps the session going";
}

// The first progress report invalidates and cancels the session. The server's gate is opened only
// afterwards, so its held handler can end.
TEST_F(URLSessionTest, InvalidateAndCancelStopsTheTransferAndLetsTheDelegateGo) {
    objc::WeakRef<objc_object> delegate;
    ObjectRef session = startDownload(server->url("/gated"), &delegate, /*cancelAtFirstReport=*/true);
    // The first 64 KiB arrive and are reported; the report cancels the session
    // (which may be over, and its delegate gone, before this loop looks).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Loops until the first report arrives, the delegate is already freed, or 10 s pass, settling
    // the main queue 10 ms per pass.
    while (!delegate.expired() && heard(delegate).events.empty() && std::chrono::steady_clock::now() < deadline)
        platform::MainQueue::shared().settle(std::chrono::milliseconds(10));
    // Opening the gate lets the server's handler finish even though the client has gone.
    server->open();
    platform::MainQueue::shared().settle();

    EXPECT_TRUE(delegate.expired()) << "invalidated and idle: the delegate is let go";
    std::vector<std::string> events;
    {
        std::lock_guard guard(heardLock);
        // freedDelegateEvents was filled by the delegate's destructor; it is the only record once
        // the weak reference has expired.
        events = freedDelegateEvents;
    }
    // At least one progress event comes before failed and invalid, so there are at least three
    // events.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"failed", "invalid"}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "finished"), 0) << "no file is handed over";
    // Fewer bytes sent than the 64 MiB body shows the cancel stopped the transfer early.
    EXPECT_LT(server->bytesSent(), 64u * 1024 * 1024) << "the transfer stopped";
    EXPECT_TRUE(tmpIsEmpty());
}

}  // namespace
