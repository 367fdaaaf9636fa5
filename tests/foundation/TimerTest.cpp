// Timers on the main run loop: they fire every interval of the virtual clock,
// send their selector through the runtime, and hold their target until invalidated.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSTimer.h"
#include "platform/testing/ProcessReset.h"

namespace {

using platform::MainQueue;

// One record per firing: the selector's name, the main queue's virtual time when it ran, and the
// timer passed as argument, which stays null for the bare selector.
struct Fired {
    std::string selector;
    double at;
    id timer;
};
// A function-local log shared by every target method and every test. SetUp empties it, so counts
// and the third-firing check in tickThrice start from zero in each test.
std::vector<Fired>& fired() {
    static std::vector<Fired> log;
    return log;
}

// Both take the logged name from cmd, so the log shows the selector the timer actually sent.
void tick(id, SEL cmd, id timer) { fired().push_back({sel_getName(cmd), MainQueue::shared().now(), timer}); }
void moveOn(id, SEL cmd) { fired().push_back({sel_getName(cmd), MainQueue::shared().now(), nullptr}); }
// Stops its own timer at its third firing.
void tickThrice(id self, SEL cmd, id timer) {
    tick(self, cmd, timer);
    // Counts every entry in the log, not only this timer's, so a test using it schedules just this
    // one timer.
    if (fired().size() == 3) objc::send(timer, SEL_("invalidate"));
}

// Registers TimerTestTarget as a subclass of NSObject whose tick:, moveOn and tickThrice:
// selectors run the functions above, so schedule can name them by string.
objc::ClassRegistration targetClass("NSObject", [] {
    objc::ClassBuilder("TimerTestTarget", "NSObject")
        .method("tick:", &tick)
        .method("moveOn", &moveOn)
        .method("tickThrice:", &tickThrice)
        .build();
});

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetProcess();
        fired().clear();
    }
    void TearDown() override { platform::testing::resetProcess(); }

    // Sends the class method with arguments in the order of the selector's parts; the selector is
    // registered by name at run time.
    static objc::ObjectRef schedule(double interval, id target, const char* selector, bool repeats,
                                    id userInfo = nullptr) {
        return objc::send<objc::ObjectRef>(
            NSTimer::cls(), SEL_("scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:"), interval, target,
            sel_registerName(selector), userInfo, repeats);
    }
    // Just the firing times, in order, for comparing whole sequences.
    static std::vector<double> times() {
        std::vector<double> at;
        for (const auto& f : fired()) at.push_back(f.at);
        return at;
    }
    MainQueue& queue = MainQueue::shared();
};

TEST_F(TimerTest, ARepeatingTimerFiresEveryInterval) {
    auto target = objc::makeObject(objc::requireClass("TimerTestTarget"));
    // The info string is a temporary that ends with this statement, so reading it back later shows
    // the timer kept the value.
    auto timer = schedule(2.5, target.get(), "tick:", true, objc::str("info").get());
    // 2.4 seconds stays short of the first 2.5-second interval. The next 5.2 bring the clock to
    // 7.6, past firings at 2.5, 5.0 and 7.5 but short of 10.0.
    queue.advance(2.4);
    EXPECT_TRUE(fired().empty());
    queue.advance(5.2);
    EXPECT_EQ(times(), (std::vector<double>{2.5, 5.0, 7.5}));
    EXPECT_EQ(fired()[0].timer, timer.get()) << "the timer is the argument";
    EXPECT_EQ(fired()[0].selector, "tick:");
    EXPECT_EQ(objc::textOf(objc::send<objc::ObjectRef>(timer, SEL_("userInfo"))), "info");
    EXPECT_TRUE(objc::send<bool>(timer, SEL_("isValid")));
    // The next firing is 2.4 virtual seconds away (the clock stands at 7.6).
    auto now = objc::send<objc::Ref<NSDate>>(NSDate::cls(), SEL_("date"));
    auto next = objc::send<objc::Ref<NSDate>>(timer, SEL_("fireDate"));
    EXPECT_NEAR(next->secondsSinceReferenceDate - now->secondsSinceReferenceDate, 2.4, 0.5);

    objc::send(timer, SEL_("invalidate"));
    EXPECT_FALSE(objc::send<bool>(timer, SEL_("isValid")));
    // Ten more seconds would cover firings at 10, 12.5, 15 and 17.5; the count staying at three
    // shows invalidate took the timer off the run loop.
    queue.advance(10);
    EXPECT_EQ(fired().size(), 3u);
}

TEST_F(TimerTest, AOneShotTimerFiresOnceAndASelectorWithoutArgumentIsSentBare) {
    auto target = objc::makeObject(objc::requireClass("TimerTestTarget"));
    auto timer = schedule(1, target.get(), "moveOn", false);
    queue.advance(5);
    // Five seconds would give a repeating timer five firings; a single entry at 1 shows the
    // one-shot stopped after firing.
    ASSERT_EQ(times(), std::vector<double>{1});
    EXPECT_EQ(fired()[0].selector, "moveOn");
    EXPECT_FALSE(objc::send<bool>(timer, SEL_("isValid")));
}

TEST_F(TimerTest, ATargetMayInvalidateItsTimerWhileItFires) {
    auto target = objc::makeObject(objc::requireClass("TimerTestTarget"));
    schedule(1, target.get(), "tickThrice:", true);
    // A repeating 1-second timer would fire ten times in ten seconds, but tickThrice invalidates
    // it from inside the third call, leaving firings at 1, 2 and 3.
    queue.advance(10);
    EXPECT_EQ(times(), (std::vector<double>{1, 2, 3}));
}

TEST_F(TimerTest, TheTimerHoldsItsTargetUntilInvalidated) {
    objc::WeakRef<objc_object> weakTarget;
    objc::WeakRef<objc_object> weakTimer;
    objc::ObjectRef timer;
    {
        // The test's only strong reference to the target is local to this block, so after it the
        // scheduled timer is what keeps the target alive.
        auto target = objc::makeObject(objc::requireClass("TimerTestTarget"));
        weakTarget = target.get();
        timer = schedule(1, target.get(), "tick:", true);
        weakTimer = timer.get();
    }
    // Firings at 1, 2 and 3 still reach the target after the test let go of it.
    queue.advance(3);
    EXPECT_EQ(fired().size(), 3u);
    EXPECT_TRUE(weakTarget.lock()) << "held by the scheduled timer";

    objc::send(timer, SEL_("invalidate"));
    EXPECT_FALSE(weakTarget.lock()) << "let go at invalidate";
    // Dropping the test's reference after invalidate leaves nothing holding the timer, so its weak
    // reference expires.
    timer = nullptr;
    EXPECT_FALSE(weakTimer.lock()) << "the run loop let go of the timer too";
}

TEST_F(TimerTest, AOneShotTimerLetsItsTargetGoAfterFiring) {
    objc::WeakRef<objc_object> weakTarget;
    {
        auto target = objc::makeObject(objc::requireClass("TimerTestTarget"));
        weakTarget = target.get();
        // The returned timer is discarded, so only the run loop's hold on the timer and the
        // timer's hold on the target remain.
        schedule(1, target.get(), "moveOn", false);
    }
    EXPECT_TRUE(weakTarget.lock());
    queue.advance(1);
    EXPECT_EQ(fired().size(), 1u);
    EXPECT_FALSE(weakTarget.lock());
}

TEST_F(TimerTest, AnIntervalPastTheClocksEndIsRefused) {
    auto target = objc::makeObject(objc::requireClass("TimerTestTarget"));
    // The throw happens at scheduling; advancing a billion seconds afterwards confirms no timer
    // was left behind.
    EXPECT_THROW(schedule(1e18, target.get(), "moveOn", true), std::out_of_range);
    queue.advance(1e9);
    EXPECT_TRUE(fired().empty());
}

}  // namespace
