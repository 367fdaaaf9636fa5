/*
 * Tests the shared main queue's virtual clock and the serial queues that post work onto it. Work
 * posted with async runs on drain, while timers run only when advance moves the virtual clock past
 * their time. settle waits, up to a limit, for work arriving from other threads. Work that throws
 * is expected to appear in the shared transcript. Each check reads only the lines added since a
 * size noted beforehand, so output from earlier tests does not count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/Transcript.h"
#include "platform/testing/ProcessReset.h"

namespace {

using platform::MainQueue;

class MainQueueTest : public ::testing::Test {
protected:
    // The process is reset before and after each test, so timers, clock time and posted work from
    // one test never reach another.
    void SetUp() override { platform::testing::resetProcess(); }
    void TearDown() override { platform::testing::resetProcess(); }
    MainQueue& queue = MainQueue::shared();
};

TEST_F(MainQueueTest, TimersFireAtTheirVirtualTimeInOrder) {
    std::vector<std::string> ran;
    // This timer is posted before the 0.25 s one, yet it must run after it, because timers run by
    // due time and not by the order they were posted.
    queue.after(0.45, [&] { ran.push_back("lock@" + std::to_string(queue.now())); });
    queue.after(0.25, [&] { ran.push_back("early"); });
    queue.async([&] { ran.push_back("posted"); });
    // drain runs only the posted work: the clock still stands at zero, so neither timer is due.
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted"}));
    // The clock reaches 0.3, which passes only the 0.25 s timer, so two entries are expected.
    queue.advance(0.3);
    EXPECT_EQ(ran.size(), 2u);
    queue.advance(1);
    ASSERT_EQ(ran.size(), 3u);
    // std::to_string(0.45) gives "0.450000", so the first nine characters show the clock read 0.45
    // inside the work, not the 1.3 that advance was heading for.
    EXPECT_EQ(ran[2].substr(0, 9), "lock@0.45") << "the clock stands at the timer's time while it runs";
    // Once advance returns, the clock stands at the full target of 0.3 + 1, not at the last
    // timer's time.
    EXPECT_DOUBLE_EQ(queue.now(), 1.3);
}

TEST_F(MainQueueTest, RepeatingTimersCanBeCancelledFromTheirOwnWork) {
    int ticks = 0;
    uint64_t timer = 0;
    // timer is captured by reference, so the work reads the id that every returned. It fires at
    // 10, 20 and 30 s and cancels itself on the third tick. Without the cancel, 100 s would give
    // ten ticks.
    timer = queue.every(10, [&] {
        if (++ticks == 3) queue.cancel(timer);
    });
    queue.advance(100);
    EXPECT_EQ(ticks, 3);
}

// A step of 0.1 s added 10,000 times lands on 1000 s exactly, and a long way
// into the clock a 10 s step still moves it 10 s.
TEST_F(MainQueueTest, TheClockKeepsExactTimeAtAnyHour) {
    int ticks = 0;
    // 0.1 has no exact binary form, so adding it 10,000 times as a double would drift. Exactly
    // 10,000 ticks by 1000 s shows the clock does not gather such error.
    queue.every(0.1, [&] { ++ticks; });
    queue.advance(1000);
    EXPECT_EQ(ticks, 10000);
    // After reset the clock starts over. The expectations below subtract 9e9 and expect exactly
    // 10, 20 and 30, which holds only if the clock then starts from zero.
    queue.reset();

    queue.advance(9e9);  // 285 years on
    std::vector<double> at;
    queue.every(10, [&] { at.push_back(queue.now() - 9e9); });
    queue.advance(30);
    EXPECT_EQ(at, (std::vector<double>{10, 20, 30}));
}

TEST_F(MainQueueTest, ATimePastTheClocksEndIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void()> attempt;
    };
    const Case cases[] = {
        {"advance 1e18 s", [&] { queue.advance(1e18); }},
        {"advance past the end from 200 years on", [&] { queue.advance(3e9); }},
        {"advance forever", [&] { queue.advance(std::numeric_limits<double>::infinity()); }},
        {"after 1e18 s", [&] { queue.after(1e18, [] {}); }},
        {"every 1e18 s", [&] { queue.every(1e18, [] {}); }},
    };
    for (const Case& c : cases) {
        queue.reset();
        // 6.3e9 plus the 3e9 case gives 9.3e9, which must be refused, while the test above
        // advances to 9e9 without error. So the clock's end lies between those two values.
        queue.advance(6.3e9);  // 200 years on
        int ran = 0;
        // A timer that is pending while the refused call is made shows that the refusal neither
        // fires it nor drops it. It still runs 5 s later.
        queue.after(5, [&] { ++ran; });
        EXPECT_THROW(c.attempt(), std::out_of_range) << c.what;
        EXPECT_DOUBLE_EQ(queue.now(), 6.3e9) << c.what;
        EXPECT_EQ(ran, 0) << c.what << ": nothing ran";
        queue.advance(5);
        EXPECT_EQ(ran, 1) << c.what << ": the clock goes on";
    }
}

TEST_F(MainQueueTest, WorkFromOtherThreadsRunsInOrderAndIsWaitedFor) {
    std::vector<int> order;
    {
        platform::SerialQueue background("test.background");
        for (int i = 0; i < 20; ++i)
            background.async([&, i] { queue.async([&, i] { order.push_back(i); }); });
        // settle must not return before all 20 posts have arrived and run, since the size is
        // checked right after the background queue goes out of scope.
        queue.settle(std::chrono::milliseconds(5000));
    }
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

}  // namespace

namespace {

TEST_F(MainQueueTest, WorkThatFailsIsReportedAndTheQueueGoesOn) {
    std::vector<std::string> ran;
    // Lines logged before this point are skipped, so only failures raised in this test can satisfy
    // the check.
    std::size_t from = platform::Transcript::shared().size();
    queue.async([] { throw std::runtime_error("broken posted work"); });
    queue.async([&] { ran.push_back("posted"); });
    queue.after(1, [] { throw std::runtime_error("broken timer"); });
    queue.after(2, [&] { ran.push_back("timer"); });
    queue.drain();
    // Advancing 3 s passes both timers, at 1 and 2 s. The failing timer must not stop the later
    // one.
    queue.advance(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "timer"}));
    std::vector<std::string> lines = platform::Transcript::shared().since(from);
    // Each failure must be found in at least one transcript line. The order of the two lines is
    // not checked.
    for (const char* what : {"broken posted work", "broken timer"})
        EXPECT_TRUE(std::ranges::any_of(lines, [&](auto& line) { return line.find(what) != std::string::npos; }))
            << what;
}

TEST(SerialQueueTest, AQueueMayBeDestroyedByItsOwnWork) {
    // Under AddressSanitizer a queue that touched its freed self here would be reported.
    auto* queue = new platform::SerialQueue("test.self-destroying");
    // ran is atomic because the work that sets it runs on the serial queue's thread, not the
    // thread that checks it.
    std::atomic<bool> ran{false};
    queue->async([queue, &ran] {
        // The work deletes the queue that is running it and afterwards touches only ran, which is
        // captured by reference, never the queue.
        delete queue;
        ran = true;
    });
    // The main queue's settle is what the test relies on to wait until the background work has
    // run.
    platform::MainQueue::shared().settle(std::chrono::milliseconds(5000));
    EXPECT_TRUE(ran);
}

}  // namespace

namespace {

TEST(SerialQueueTest, WorkThatFailsIsReportedAndTheQueueGoesOn) {
    std::atomic<bool> later{false};
    std::size_t from = platform::Transcript::shared().size();
    {
        // The queue is destroyed at the end of the block, after settle and before later is
        // checked.
        platform::SerialQueue queue("test.failing");
        queue.async([] { throw std::runtime_error("broken delegate"); });
        queue.async([&] { later = true; });
        platform::MainQueue::shared().settle(std::chrono::milliseconds(5000));
    }
    EXPECT_TRUE(later);
    bool reported = false;
    // Every line since the mark is scanned, and one match is enough.
    for (auto& line : platform::Transcript::shared().since(from))
        reported = reported || line.find("broken delegate") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
