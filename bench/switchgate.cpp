// What a switch gate adds to a host call: the host's method called through a
// hook that reads its switch against the same method on an unhooked copy of the
// class, in one run, with 10 and 10,000 other keys stored and on one and eight
// threads. The gate is the library's own (common/FeatureSwitch.h).
#include <benchmark/benchmark.h>

#include "DefaultsFixture.h"
#include "common/FeatureSwitch.h"

namespace {

thread_local long hostCalls = 0;
void notifyUserDidBeginTyping(id, SEL, id) { benchmark::DoNotOptimize(++hostCalls); }

const vorl::FeatureSwitch& benchSwitch() {
    static const vorl::FeatureSwitch gate("disableTypingStatus");
    return gate;
}

void (*notifyUserDidBeginTyping_orig)(id, SEL, id) = nullptr;
void notifyUserDidBeginTyping_gated(id self, SEL cmd, id thread) {
    if (benchSwitch().isOn()) return;
    notifyUserDidBeginTyping_orig(self, cmd, thread);
}

Class hostClass(const char* name, bool gated) {
    Class cls =
        objc::ClassBuilder(name, "NSObject").method("notifyUserDidBeginTyping:", &notifyUserDidBeginTyping).build();
    if (gated)
        MSHookMessageEx(cls, SEL_("notifyUserDidBeginTyping:"), &notifyUserDidBeginTyping_gated,
                        &notifyUserDidBeginTyping_orig);
    return cls;
}
Class plainClass() {
    static Class cls = hostClass("SwitchGateBenchHost", false);
    return cls;
}
Class gatedClass() {
    static Class cls = hostClass("SwitchGateBenchHostGated", true);
    return cls;
}

// Arguments: other keys stored; the switch -1 absent, 0 off, 1 on.
void call(benchmark::State& state, Class cls) {
    if (state.thread_index() == 0)
        prepareDefaults(static_cast<int>(state.range(0)), "disableTypingStatus", static_cast<int>(state.range(1)));
    objc::ObjectRef host = objc::makeObject(cls);
    objc::ObjectRef thread = objc::str("thread");
    SEL sel = SEL_("notifyUserDidBeginTyping:");
    long before = hostCalls;
    for (auto _ : state) objc::send(host.get(), sel, thread.get());
    state.counters["host ran"] = benchmark::Counter(double(hostCalls - before) / double(state.iterations()),
                                                   benchmark::Counter::kAvgThreads);
}

void BM_UnhookedHostCall(benchmark::State& state) { call(state, plainClass()); }
void BM_GatedHostCall(benchmark::State& state) { call(state, gatedClass()); }

BENCHMARK(BM_UnhookedHostCall)->ArgNames({"keys", "switch"})->Args({10, -1})->Args({10000, -1})->Threads(1)->Threads(8);
// Off and absent let the host run; on (for scale) skips it.
BENCHMARK(BM_GatedHostCall)
    ->ArgNames({"keys", "switch"})
    ->ArgsProduct({{10, 10000}, {-1, 0, 1}})
    ->Threads(1)
    ->Threads(8);

}  // namespace

BENCHMARK_MAIN();
