// Message sending against a direct virtual call, in one run.
#include <benchmark/benchmark.h>

#include "VirtualBaseline.h"
#include "platform/runtime/Runtime.h"

namespace {

long value(id, SEL, long x) { return x + 1; }
long (*original)(id, SEL, long) = nullptr;
long passThrough(id self, SEL cmd, long x) { return original(self, cmd, x); }

Class plainClass() {
    static Class cls = objc::ClassBuilder("BenchPlain", "NSObject").method("value:", &value).build();
    return cls;
}

Class hookedClass() {
    static Class cls = [] {
        Class c = objc::ClassBuilder("BenchHooked", "NSObject").method("value:", &value).build();
        MSHookMessageEx(c, SEL_("value:"), &passThrough, &original);
        return c;
    }();
    return cls;
}

void BM_VirtualCall(benchmark::State& state) {
    std::unique_ptr<Virtual> obj = makeVirtual();
    long x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = obj->value(x));
}
BENCHMARK(BM_VirtualCall);

// Sends value: to an instance of `cls` in the timed loop.
void sendLoop(benchmark::State& state, Class cls) {
    objc::ObjectRef obj = objc::makeObject(cls);
    SEL sel = SEL_("value:");
    long x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = objc::send<long>(obj.get(), sel, x));
}

void BM_CachedSend(benchmark::State& state) { sendLoop(state, plainClass()); }
BENCHMARK(BM_CachedSend);

void BM_HookedPassThroughSend(benchmark::State& state) { sendLoop(state, hookedClass()); }
BENCHMARK(BM_HookedPassThroughSend);

// A first send: the class's cache is dropped before every send.
void BM_UncachedSend(benchmark::State& state) {
    Class cls = objc::ClassBuilder("BenchUncached", "NSObject").method("value:", &value).build();
    objc::ObjectRef obj = objc::makeObject(cls);
    SEL sel = SEL_("value:");
    long x = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Adding a method invalidates the class's cache, as a hook would.
        class_addMethod(cls, sel_registerName("flush" + std::to_string(n++)), &value, "q@:q");
        state.ResumeTiming();
        benchmark::DoNotOptimize(x = objc::send<long>(obj.get(), sel, x));
    }
}
BENCHMARK(BM_UncachedSend)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
