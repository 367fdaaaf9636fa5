#include <functional>
#include <thread>

#include "RuntimeTestSupport.h"
#include "platform/runtime/RuntimeInternal.h"

using objc::ObjectRef;
using objc::send;

namespace {

long value(id, SEL) { return 7; }
long (*originalValue)(id, SEL) = nullptr;
long hookedValue(id self, SEL cmd) { return originalValue(self, cmd) + 1; }

// Threads that keep sending `value` to an instance of one class each, counting
// answers other than those allowed, until they are stopped.
class Senders {
public:
    Senders(const std::vector<Class>& classes, std::function<bool(long)> allowed, bool alsoAskResponds) {
        for (std::size_t t = 0; t < 4; ++t) {
            threads_.emplace_back([this, cls = classes[t], allowed, alsoAskResponds] {
                ObjectRef obj = objc::makeObject(cls);
                while (!stop_.load()) {
                    if (!allowed(send<long>(obj, SEL_("value")))) ++bad_;
                    if (alsoAskResponds) send<bool>(obj, SEL_("respondsToSelector:"), SEL_("value"));
                }
            });
        }
    }
    // Stops and joins the threads; the number of answers that were not allowed.
    long stop() {
        stop_ = true;
        for (auto& t : threads_) t.join();
        threads_.clear();
        return bad_;
    }
    ~Senders() { stop(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> bad_{0};
    std::vector<std::thread> threads_;
};

TEST(Concurrency, SendsOnSeveralThreadsWhileHooksAreInstalled) {
    Class base = objc::ClassBuilder(uniqueName("Shared"), "NSObject").method("value", &value).build();
    std::vector<Class> subclasses;
    for (int i = 0; i < 8; ++i) subclasses.push_back(objc::ClassBuilder(uniqueName("SharedSub"), base).build());

    Senders senders(subclasses, [](long v) { return v == 7 || v == 8; }, true);
    MSHookMessageEx(base, SEL_("value"), &hookedValue, &originalValue);
    for (int i = 0; i < 200; ++i) {
        // New methods fill the caches the senders are reading until they grow.
        std::string sel = "extra" + std::to_string(i);
        class_addMethod(subclasses[i % subclasses.size()], sel_registerName(sel), &value, "q@:");
        send<bool>(objc::makeObject(subclasses[i % subclasses.size()]), SEL_("respondsToSelector:"), sel_registerName(sel));
    }
    EXPECT_EQ(senders.stop(), 0);
    EXPECT_EQ(send<long>(objc::makeObject(subclasses[0]), SEL_("value")), 8);
}

// Entries retired while other threads send, and tables grown past their size:
// what the runtime keeps for sends still reading old tables stays with the
// tables' sizes, however many changes there are.
TEST(Concurrency, KeptCachesStayBoundedWhileMethodsChange) {
    Class base = objc::ClassBuilder(uniqueName("Churned"), "NSObject").method("value", &value).build();
    std::vector<Class> subclasses;
    for (int i = 0; i < 4; ++i) subclasses.push_back(objc::ClassBuilder(uniqueName("ChurnedSub"), base).build());

    Senders senders(subclasses, [](long v) { return v == 7; }, false);
    ObjectRef obj = objc::makeObject(base);
    // Each selector is asked for before it is added, so the entry saying it is
    // not answered is retired; sending every selector so far now and then
    // fills the base's table again, so it grows as well.
    auto churn = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            SEL sel = sel_registerName("churn" + std::to_string(i));
            EXPECT_FALSE(class_respondsToSelector(base, sel));
            class_addMethod(base, sel, &value, "q@:");
            if (i % 50 == 49) {
                for (int j = 0; j <= i; ++j) EXPECT_EQ(send<long>(obj, sel_registerName("churn" + std::to_string(j))), 7);
            }
        }
    };
    churn(0, 100);
    std::size_t keptAfter100 = 0;
    {
        std::lock_guard guard(objc::internal::runtimeLock());
        keptAfter100 = base->data().outgrownCachesLocked().size();
    }
    churn(100, 300);
    EXPECT_EQ(senders.stop(), 0);

    std::lock_guard guard(objc::internal::runtimeLock());
    // One table per doubling (16 to 512 entries) below the 1,024 that hold 300
    // selectors and the retired entries that said they were not answered.
    EXPECT_GE(keptAfter100, 3u);
    EXPECT_LE(base->data().outgrownCachesLocked().size(), 6u);
    for (Class sub : subclasses) EXPECT_LE(sub->data().outgrownCachesLocked().size(), 1u);
}

// Threads asking whether classes answer selectors while the selectors are
// added to their superclass: once a selector is answered it stays answered,
// and at the end every one is.
TEST(Concurrency, AnswersAppearWhileOtherThreadsAsk) {
    constexpr int kSelectors = 100;
    Class base = objc::ClassBuilder(uniqueName("Growing"), "NSObject").method("value", &value).build();
    std::vector<SEL> sels;
    for (int i = 0; i < kSelectors; ++i) sels.push_back(sel_registerName(uniqueName("appearing")));
    std::atomic<int> added{0};
    std::atomic<bool> stop{false};
    std::atomic<long> bad{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t) {
        Class sub = objc::ClassBuilder(uniqueName("GrowingSub"), base).build();
        askers.emplace_back([&, sub] {
            ObjectRef obj = objc::makeObject(sub);
            while (!stop.load()) {
                const int before = added.load();
                for (int i = 0; i < kSelectors; ++i) {
                    bool answered = send<bool>(obj, SEL_("respondsToSelector:"), sels[i]);
                    if (i < before && !answered) ++bad;
                }
                if (send<long>(obj, SEL_("value")) != 7) ++bad;
            }
            for (SEL sel : sels)
                if (!class_respondsToSelector(sub, sel)) ++bad;
        });
    }
    for (int i = 0; i < kSelectors; ++i) {
        class_addMethod(base, sels[i], &value, "q@:");
        added = i + 1;
        std::this_thread::yield();
    }
    stop = true;
    for (auto& t : askers) t.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
