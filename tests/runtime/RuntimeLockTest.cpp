/*
 * Tests the checked mutexes that record which thread holds them. The cases are ownership seen per
 * thread, a recursive lock held until its last unlock, and an abort naming the state when
 * lock-guarded runtime data is reached without the lock. The fixture skips every test when
 * kLockChecks is off.
 */
#include <functional>
#include <mutex>
#include <thread>

#include "RuntimeTestSupport.h"
#include "platform/runtime/RuntimeInternal.h"

using objc::internal::CheckedLock;
using objc::internal::CheckedMutex;

namespace {

// The locks know their holder only in debug and sanitizer builds.
class RuntimeLock : public ::testing::Test {
protected:
    void SetUp() override {
        if (!objc::internal::kLockChecks) GTEST_SKIP() << "lock checks are off in this build";
    }
};
using RuntimeLockDeathTest = RuntimeLock;

bool heldOnAnotherThread(const CheckedMutex& lock) {
    // Starts true, so only a query that really ran on the other thread and answered no can make it
    // false.
    bool held = true;
    std::thread([&] { held = lock.heldByThisThread(); }).join();
    return held;
}

TEST_F(RuntimeLock, KnowsWhetherTheCallingThreadHoldsIt) {
    CheckedMutex lock;
    EXPECT_FALSE(lock.heldByThisThread());
    {
        std::lock_guard guard(lock);
        EXPECT_TRUE(lock.heldByThisThread());
        EXPECT_FALSE(heldOnAnotherThread(lock));
    }
    EXPECT_FALSE(lock.heldByThisThread());
}

TEST_F(RuntimeLock, ARecursiveLockIsHeldUntilItsOutermostUnlock) {
    CheckedLock<std::recursive_mutex> lock;
    lock.lock();
    lock.lock();
    lock.unlock();
    EXPECT_TRUE(lock.heldByThisThread());
    lock.unlock();
    EXPECT_FALSE(lock.heldByThisThread());
}

// What the runtime lock guards, reached without it: the process stops, naming it.
TEST_F(RuntimeLockDeathTest, GuardedStateReachedWithoutTheLockAborts) {
    // The threadsafe style re-runs the test binary for each death, so the child is not forked from
    // a process with other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Class root = objc_getClass("NSObject");
    struct Case {
        const char* reached;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"the class table", [] { objc::internal::classTableLocked(); }},
        {"a class's method table", [=] { objc::internal::ownMethodLocked(root, SEL_("init")); }},
        {"a class's method cache", [=] { objc::internal::cacheLocked(root, SEL_("init"), nullptr, nullptr); }},
        {"a class's method cache", [=] { objc::internal::refreshCachesLocked(root, SEL_("init")); }},
        {"a class's subclasses", [=] { root->data().subclassesLocked(); }},
    };
    // Two cases share a name because both reach the method cache. Each must abort with that name
    // in the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached);
        EXPECT_DEATH(c.reach(), std::string(c.reached) + " reached without holding its lock");
    }
}

}  // namespace
