// Data tasks of the shared session against a loopback server: what the
// completion block gets, on which thread, what a request's method and
// time-out do, how many run at once, and a task whose transfer cannot start.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/networking/NSURLSession.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TransferThreads.h"

using objc::ObjectRef;

namespace {

// What one completion block was given.
struct Completion {
    // Stays false when no completion block ran, so a test can tell a missing call from an empty
    // answer.
    bool ran = false;
    // Set only when the data argument is an NSData. This is how an empty body (hadData true, body
    // "") differs from no data at all.
    bool hadData = false;
    std::string body;
    // Read from the response's statusCode. A value of 0 means the block got no response object.
    long status = 0;
    // The error's code. A value of 0 means the block got no error object.
    long errorCode = 0;
    // The thread the block ran on. Tests compare it with their own thread to show that completions
    // run elsewhere.
    std::thread::id thread;
};

// Each test gets a fresh loopback server with fixed routes. Every block from recordingBlock writes
// the one shared `heard`, so tests clear it before a task and read it after.
class DataTaskTest : public TempDataRoot {
protected:
    void SetUp() override {
        // Routes are installed in the callback handed to the server. `self` is that server, whose
        // gate holds /stall until open() is called or the test ends.
        server = std::make_unique<LoopbackHttpServer>([this](httplib::Server& s, LoopbackHttpServer& self) {
            s.Get("/feed.json", [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
            s.Get("/empty", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "text/plain"); });
            s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
                r.status = 404;
                r.set_content("not here", "text/plain");
            });
            // Echoes the request method as the body, so a test sees which method went over the
            // wire. Only POST is routed here.
            s.Post("/echo-method", [](const httplib::Request& q, httplib::Response& r) { r.set_content(q.method, "text/plain"); });
            // Answers nothing until the test ends.
            s.Get("/stall", [&self](const httplib::Request&, httplib::Response& r) {
                self.waitAtGate();
                r.set_content("late", "text/plain");
            });
            // Answers after a moment, noting how many requests it held at once and the process's threads.
            s.Get("/busy", [this](const httplib::Request&, httplib::Response& r) {
                // inFlight is atomic, so concurrent handler threads can count without the lock.
                // The value right after the increment is how many handlers are running now.
                int held = ++inFlight;
                // The process's thread count, sampled while a request is held, so the peak
                // includes transfer threads that are alive at that moment.
                int threads = processThreads();
                {
                    // The peaks are plain ints, so they are raised under the same lock the test
                    // takes to read them.
                    std::lock_guard guard(lock);
                    mostInFlight = std::max(mostInFlight, held);
                    mostThreads = std::max(mostThreads, threads);
                }
                // Holding each request a moment lets concurrent transfers overlap. Without it, the
                // peaks would not show how many the session runs at once.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                --inFlight;
                r.set_content("ok", "text/plain");
            });
        });
    }
    // The server goes first, then the main queue is settled, so work queued for this test's tasks
    // does not run after the fixture is gone.
    void TearDown() override {
        server.reset();
        platform::MainQueue::shared().settle();
    }

    // Builds a completion block that records into `heard` under `lock`, since the block runs on
    // the session's queue rather than the test thread.
    ObjectRef recordingBlock() {
        return objc::makeBlock<void(id, id, id)>([this](id data, id response, id error) {
            std::lock_guard guard(lock);
            heard.ran = true;
            heard.thread = std::this_thread::get_id();
            // objc::as yields null unless data is an NSData, so a nil data argument leaves hadData
            // false and body empty.
            if (auto* d = objc::as<NSData>(data)) {
                heard.hadData = true;
                heard.body.assign(d->bytes.begin(), d->bytes.end());
            }
            // statusCode is read from any non-nil response; a transport failure passes none, which
            // leaves status at 0.
            if (response) heard.status = objc::send<long>(response, SEL_("statusCode"));
            if (error) heard.errorCode = objc::send<long>(error, SEL_("code"));
        });
    }

    static ObjectRef sharedSession() { return objc::send<ObjectRef>(NSURLSession::cls(), SEL_("sharedSession")); }

    // Resumes the task, settles the main queue, and returns a copy of heard taken under the lock.
    // A result with ran false means the block had not run by the time settle returned.
    Completion run(ObjectRef task) {
        objc::send(task, SEL_("resume"));
        platform::MainQueue::shared().settle();
        std::lock_guard guard(lock);
        return heard;
    }

    // Builds an NSMutableURLRequest with cache policy 0 and a time-out in seconds, then sets its
    // method. For example, the stall test passes 0.2 with GET.
    ObjectRef request(const std::string& path, double timeout, const char* method) {
        ObjectRef r = objc::send<ObjectRef>(
            objc::send<ObjectRef>(objc::requireClass("NSMutableURLRequest"), SEL_("alloc")),
            SEL_("initWithURL:cachePolicy:timeoutInterval:"), NSURL::fromString(server->url(path)), 0ul, timeout);
        objc::send(r, SEL_("setHTTPMethod:"), objc::str(method));
        return r;
    }

    // Unlike request(), this takes a full address rather than a server path. Callers pass
    // server->url(...) or another host's address.
    ObjectRef dataTask(const std::string& path, ObjectRef completion) {
        return objc::send<ObjectRef>(sharedSession(), SEL_("dataTaskWithURL:completionHandler:"),
                                     NSURL::fromString(path), completion);
    }
    // Runs the main queue until `done` holds, waiting for other threads at most two minutes.
    static bool waitFor(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Each 10 ms slice lets queued completions run between checks, so a condition that
            // depends on them can become true.
            platform::MainQueue::shared().settle(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Atomic because the /busy handlers change it on the server's threads without taking `lock`.
    std::atomic<int> inFlight{0};
    std::unique_ptr<LoopbackHttpServer> server;
    // Guards heard, mostInFlight and mostThreads, which are written from completion and server
    // threads and read from the test thread.
    std::mutex lock;
    Completion heard;
    // Peaks recorded by /busy, checked against kConnectionsPerHost after the 2000-task run.
    int mostInFlight = 0;
    int mostThreads = 0;
};

// Each case runs one task through the shared session. An empty body still counts as data, and a
// 404 arrives as a status with error code 0.
TEST_F(DataTaskTest, TheCompletionGetsTheBodyAndStatusOrTheErrorWithoutData) {
    struct Case {
        const char* path;
        bool hadData;
        const char* body;
        long status;
        long errorCode;
    };
    const Case cases[] = {
        {"/feed.json", true, "{}", 200, 0},
        {"/empty", true, "", 200, 0},
        {"/missing", true, "not here", 404, 0},  // an error status is an answer, not a failure
    };
    for (const Case& c : cases) {
        // heard is shared across cases, so without clearing it the previous case's body and status
        // would show through.
        heard = {};
        Completion got = run(objc::send<ObjectRef>(sharedSession(), SEL_("dataTaskWithURL:completionHandler:"),
                                                   NSURL::fromString(server->url(c.path)), recordingBlock()));
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(got.ran);
        EXPECT_EQ(got.hadData, c.hadData);
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(got.errorCode, c.errorCode);
    }

    // A port nothing listens on: the server's own, once it is stopped.
    std::string refused = server->url("/feed.json");
    // Destroying the server frees its port, so the saved address now reaches a port with no
    // listener and the connect is refused.
    server.reset();
    heard = {};
    Completion got = run(objc::send<ObjectRef>(sharedSession(), SEL_("dataTaskWithURL:completionHandler:"),
                                               NSURL::fromString(refused), recordingBlock()));
    EXPECT_TRUE(got.ran);
    EXPECT_FALSE(got.hadData) << "no data with a transport error";
    EXPECT_EQ(got.errorCode, NSURLErrorCannotConnectToHost);
}

TEST_F(DataTaskTest, CompletionsRunOnTheSessionsOwnQueue) {
    ObjectRef session = sharedSession();
    // The class method returns the same object on each call, so both tasks below go to one
    // session.
    EXPECT_EQ(session.get(), sharedSession().get()) << "one shared session per process";
    std::thread::id first = run(objc::send<ObjectRef>(session, SEL_("dataTaskWithURL:completionHandler:"),
                                                      NSURL::fromString(server->url("/feed.json")), recordingBlock()))
                                .thread;
    std::thread::id second = run(objc::send<ObjectRef>(session, SEL_("dataTaskWithURL:completionHandler:"),
                                                       NSURL::fromString(server->url("/feed.json")), recordingBlock()))
                                 .thread;
    // The first completion must not run on the test thread, which is the one that settles the main
    // queue.
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(first, second) << "one serial queue";
}

// The POST reaches /echo-method only because the method was set. The stalled GET can end only by
// its 0.2 s time-out, since /stall answers only once its gate opens.
TEST_F(DataTaskTest, ARequestCarriesItsMethodAndTimeOut) {
    Completion posted = run(objc::send<ObjectRef>(sharedSession(), SEL_("dataTaskWithRequest:completionHandler:"),
                                                  request("/echo-method", 10, "POST"), recordingBlock()));
    // On failure, the status and error code are printed, so a missed route can be told from a
    // transport error.
    EXPECT_EQ(posted.body, "POST") << posted.status << " " << posted.errorCode;

    heard = {};
    Completion stalled = run(objc::send<ObjectRef>(sharedSession(), SEL_("dataTaskWithRequest:completionHandler:"),
                                                   request("/stall", 0.2, "GET"), recordingBlock()));
    EXPECT_TRUE(stalled.ran);
    EXPECT_FALSE(stalled.hadData) << stalled.status << " " << stalled.body;
    EXPECT_EQ(stalled.errorCode, NSURLErrorTimedOut);
}

// Values set on a mutable request read back unchanged. requestWithURL: on the immutable class
// gives a 60 s time-out and GET.
TEST_F(DataTaskTest, AMutableRequestKeepsWhatItIsGiven) {
    ObjectRef r = request("/feed.json", 10, "GET");
    EXPECT_EQ(objc::send<unsigned long>(r, SEL_("cachePolicy")), 0ul);
    EXPECT_EQ(objc::send<double>(r, SEL_("timeoutInterval")), 10.0);
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(r, SEL_("HTTPMethod"))), "GET");
    // Cache policy 1 only shows that the setter stores a new value; no transfer uses it.
    objc::send(r, SEL_("setCachePolicy:"), 1ul);
    objc::send(r, SEL_("setTimeoutInterval:"), 2.5);
    EXPECT_EQ(objc::send<unsigned long>(r, SEL_("cachePolicy")), 1ul);
    EXPECT_EQ(objc::send<double>(r, SEL_("timeoutInterval")), 2.5);
    ObjectRef plain = objc::send<ObjectRef>(objc::requireClass("NSURLRequest"), SEL_("requestWithURL:"),
                                            NSURL::fromString(server->url("/feed.json")));
    EXPECT_EQ(objc::send<double>(plain, SEL_("timeoutInterval")), 60.0) << "the platform's default";
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(plain, SEL_("HTTPMethod"))), "GET");
}

// All 2000 tasks are resumed without waiting. `answered` reaches kTasks only if every block got
// the 2-byte "ok" body and no error.
TEST_F(DataTaskTest, TwoThousandTasksRunAFewAtATimeAndAllAreAnswered) {
    constexpr int kTasks = 2000;
    // One answer first: the server's threads and the session's queue are there before the count.
    ASSERT_EQ(run(dataTask(server->url("/feed.json"), recordingBlock())).body, "{}");
    // The baseline is taken after the warm-up task, so later growth counts only threads started
    // for the transfers.
    const int threadsBefore = processThreads();
    std::atomic<int> answered{0};
    for (int i = 0; i < kTasks; ++i) {
        ObjectRef task = dataTask(server->url("/busy?task=" + std::to_string(i)),
                                  objc::makeBlock<void(id, id, id)>([&answered](id data, id, id error) {
                                      auto* body = objc::as<NSData>(data);
                                      // Size 2 matches the "ok" body of /busy. An error, missing
                                      // data or any other body is not counted, and waitFor then
                                      // times out.
                                      if (!error && body && body->bytes.size() == 2) ++answered;
                                  }));
        objc::send(task, SEL_("resume"));
    }
    // The message prints how many were answered when the two-minute wait runs out.
    EXPECT_TRUE(waitFor([&] { return answered == kTasks; })) << answered << " answered";
    std::lock_guard guard(lock);
    // mostInFlight counts requests the server held at the same moment; it may not exceed the
    // per-host connection limit.
    EXPECT_LE(mostInFlight, platform::TransferPool::kConnectionsPerHost);
    // mostThreads was sampled inside /busy while transfers ran. Its growth over the baseline may
    // be at most the per-host limit.
    EXPECT_LE(mostThreads - threadsBefore, platform::TransferPool::kConnectionsPerHost) << "one thread a transfer";
}

// Fills every per-host place with /stall requests, then shows that a task to the same server under
// a different host name still completes.
TEST_F(DataTaskTest, AHostWithEveryPlaceTakenDoesNotHoldUpAnother) {
    std::atomic<int> stalledAnswers{0};
    for (int i = 0; i < platform::TransferPool::kConnectionsPerHost; ++i)
        objc::send(dataTask(server->url("/stall"), objc::makeBlock<void(id, id, id)>([&](id data, id, id) {
                                // Only answers that carry data are counted. The stalled requests
                                // add to the count once the gate opens and they return "late".
                                if (data) ++stalledAnswers;
                            })),
                   SEL_("resume"));
    // Waiting until the server has recorded kConnectionsPerHost paths ensures every place is taken
    // before the other host's task starts.
    ASSERT_TRUE(waitFor([&] { return server->paths().size() == platform::TransferPool::kConnectionsPerHost; }));
    // Same port, but named localhost, which the session treats as a different host from the one in
    // server->url.
    std::string otherHost = "http://localhost:" + std::to_string(server->port()) + "/feed.json";
    objc::send(dataTask(otherHost, recordingBlock()), SEL_("resume"));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard guard(lock);
        return heard.ran;
    }));
    EXPECT_EQ(heard.body, "{}");
    EXPECT_EQ(stalledAnswers, 0) << "the first host's answers are still held";
    // Opening the gate releases the held /stall handlers, so each stalled task now gets its "late"
    // body.
    server->open();
    EXPECT_TRUE(waitFor([&] { return stalledAnswers == platform::TransferPool::kConnectionsPerHost; }));
}

// Thread starts are made to fail in two ways. Each task must still complete with
// NSURLErrorUnknown, and the session must work again once starts succeed.
TEST_F(DataTaskTest, ATaskWhoseTransferCannotStartCompletesWithAnError) {
    struct Case {
        const char* name;
        platform::TransferPool::ThreadStarter starter;
    } cases[] = {{"no thread can start", &noThreadCanStart}, {"no memory for a thread", &noMemoryForAThread}};
    // A session of its own, which has no thread yet that could take the tasks.
    ObjectRef session = objc::send<ObjectRef>(
        NSURLSession::cls(), SEL_("sessionWithConfiguration:delegate:delegateQueue:"),
        objc::send<ObjectRef>(NSURLSessionConfiguration::cls(), SEL_("defaultSessionConfiguration")), nullptr, nullptr);
    // Each call makes a new task on the private session for /feed.json, with a fresh recording
    // block.
    auto sessionTask = [&] {
        return objc::send<ObjectRef>(session, SEL_("dataTaskWithURL:completionHandler:"),
                                     NSURL::fromString(server->url("/feed.json")), recordingBlock());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing starter stays in place only for this scope, so the task after the loop
        // starts its thread normally.
        FailingThreadStarts failing(c.starter);
        // More tasks than a host has places: each failed start gives its place back.
        for (int i = 0; i < platform::TransferPool::kConnectionsPerHost + 2; ++i) {
            heard = {};
            // The last two tasks can take a place only if every earlier failed start released its
            // own; otherwise they would wait, and ran would be false.
            Completion got = run(sessionTask());
            EXPECT_TRUE(got.ran);
            EXPECT_FALSE(got.hadData);
            EXPECT_EQ(got.errorCode, NSURLErrorUnknown);
            EXPECT_NE(got.thread, std::this_thread::get_id()) << "through the session's queue, as any answer";
        }
        // An idle main queue shows that no failed task left work pending.
        EXPECT_FALSE(platform::MainQueue::shared().busy()) << "nothing is left in flight";
    }
    heard = {};
    // With the failing starters gone, the same session answers normally, so the failures left no
    // lasting state in it.
    EXPECT_EQ(run(sessionTask()).body, "{}") << "tasks run again once threads start";
    objc::send(session, SEL_("finishTasksAndInvalidate"));
}

TEST_F(DataTaskTest, ATaskWithoutAnAddressIsNil) {
    // A nil address gives no task at all, rather than a task that fails later.
    EXPECT_EQ(objc::send<ObjectRef>(sharedSession(), SEL_("dataTaskWithURL:completionHandler:"), nullptr, recordingBlock()),
              nullptr);
}

}  // namespace
