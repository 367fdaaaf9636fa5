#include <thread>

#include "RuntimeTestSupport.h"
#include "platform/runtime/RuntimeInternal.h"

using objc::ObjectRef;
using objc::send;

namespace {

long value(id, SEL) { return 7; }
long (*originalValue)(id, SEL) = nullptr;
long hookedValue(id self, SEL cmd) { return originalValue(self, cmd) + 1; }

TEST(Concurrency, SendsOnSeveralThreadsWhileHooksAreInstalled) {
    Class base = objc::ClassBuilder(uniqueName("Shared"), "NSObject").method("value", &value).build();
    std::vector<Class> subclasses;
    for (int i = 0; i < 8; ++i) subclasses.push_back(objc::ClassBuilder(uniqueName("SharedSub"), base).build());

    std::atomic<bool> stop{false};
    std::atomic<long> bad{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            ObjectRef obj = objc::makeObject(subclasses[t]);
            while (!stop.load()) {
                long v = send<long>(obj, SEL_("value"));
                if (v != 7 && v != 8) ++bad;
                send<bool>(obj, SEL_("respondsToSelector:"), SEL_("value"));
            }
        });
    }
    MSHookMessageEx(base, SEL_("value"), &hookedValue, &originalValue);
    for (int i = 0; i < 200; ++i) {
        // Each new method invalidates the caches the senders are reading.
        std::string sel = "extra" + std::to_string(i);
        class_addMethod(subclasses[i % subclasses.size()], sel_registerName(sel), &value, "q@:");
    }
    stop = true;
    for (auto& t : senders) t.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(send<long>(objc::makeObject(subclasses[0]), SEL_("value")), 8);
}

}  // namespace

namespace {

TEST(Concurrency, ReplacedCachesAreFreedOnceNoSendCanReadThem) {
    Class base = objc::ClassBuilder(uniqueName("Churned"), "NSObject").method("value", &value).build();
    std::vector<Class> subclasses;
    for (int i = 0; i < 4; ++i) subclasses.push_back(objc::ClassBuilder(uniqueName("ChurnedSub"), base).build());

    std::atomic<bool> stop{false};
    std::atomic<long> bad{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            ObjectRef obj = objc::makeObject(subclasses[t]);
            while (!stop.load())
                if (send<long>(obj, SEL_("value")) != 7) ++bad;
        });
    }
    for (int i = 0; i < 300; ++i) {
        std::string sel = "churn" + std::to_string(i);
        class_addMethod(base, sel_registerName(sel), &value, "q@:");
    }
    stop = true;
    for (auto& t : senders) t.join();
    EXPECT_EQ(bad, 0);

    // Nothing is probing now: the next change frees every table replaced so far.
    class_addMethod(base, SEL_("churnDone"), &value, "q@:");
    std::lock_guard guard(objc::internal::runtimeLock());
    EXPECT_EQ(objc::internal::retiredCachesPending(), 0u);
}

}  // namespace
