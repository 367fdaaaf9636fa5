// Message sending against a direct virtual call, in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "PairedBatches.h"
#include "VirtualBaseline.h"
#include "platform/runtime/Runtime.h"

namespace {

long value(id, SEL, long x) { return x + 1; }
long (*original)(id, SEL, long) = nullptr;
long passThrough(id self, SEL cmd, long x) { return original(self, cmd, x); }

// A class of its own answering value:, hooked by a pass-through or not.
Class freshClass(bool hooked) {
    static int made = 0;
    Class c = objc::ClassBuilder("BenchPlaced" + std::to_string(made++), "NSObject").method("value:", &value).build();
    if (hooked) MSHookMessageEx(c, SEL_("value:"), &passThrough, &original);
    return c;
}

// Classes are defined once per process: a run may repeat each benchmark.
Class plainClass() {
    static Class cls = freshClass(false);
    return cls;
}

Class hookedClass() {
    static Class cls = freshClass(true);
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

// The same two comparisons in alternating batches, which a busy machine's
// swings reach alike: the "ratio" counter is the figure. Where objects lie
// moves a call of a few nanoseconds by as much as half (the same build
// measured 0.84 and 1.84 after one unrelated allocation), so each repetition
// places its own objects and classes anew, after a gap of random size, and
// the median over repetitions is the figure rather than one placement's luck.
struct Placement {
    std::vector<char> gap;
    explicit Placement(std::size_t seed) : gap(std::size_t{64} + (seed * 2654435761u) % 8192) {}
};

std::size_t repetition() {
    static std::size_t count = 0;
    return count++;
}

void BM_CachedSendOverVirtualCall(benchmark::State& state) {
    Placement placed(repetition());
    std::unique_ptr<Virtual> virt = makeVirtual();
    objc::ObjectRef obj = objc::makeObject(freshClass(false));
    SEL sel = SEL_("value:");
    long x = 0;
    pairedBatches(
        state, [&] { benchmark::DoNotOptimize(x = virt->value(x)); },
        [&] { benchmark::DoNotOptimize(x = objc::send<long>(obj.get(), sel, x)); });
}
BENCHMARK(BM_CachedSendOverVirtualCall);

void BM_HookedOverCachedSend(benchmark::State& state) {
    Placement placed(repetition());
    objc::ObjectRef plain = objc::makeObject(freshClass(false));
    objc::ObjectRef hooked = objc::makeObject(freshClass(true));
    SEL sel = SEL_("value:");
    long x = 0;
    pairedBatches(
        state, [&] { benchmark::DoNotOptimize(x = objc::send<long>(plain.get(), sel, x)); },
        [&] { benchmark::DoNotOptimize(x = objc::send<long>(hooked.get(), sel, x)); });
}
BENCHMARK(BM_HookedOverCachedSend);

// The same pass-through in plain C++: a call through a function pointer to
// value:'s implementation against one to the pass-through, which calls on
// through its slot. A hooked send's replacement does this much more than the
// send itself, so this ratio is the floor of the one above.
void BM_PassThroughOverPointerCall(benchmark::State& state) {
    original = &value;
    long (*direct)(id, SEL, long) = &value;
    long (*through)(id, SEL, long) = &passThrough;
    benchmark::DoNotOptimize(direct);
    benchmark::DoNotOptimize(through);
    SEL sel = SEL_("value:");
    long x = 0;
    pairedBatches(
        state, [&] { benchmark::DoNotOptimize(x = direct(nullptr, sel, x)); },
        [&] { benchmark::DoNotOptimize(x = through(nullptr, sel, x)); });
}
BENCHMARK(BM_PassThroughOverPointerCall);

// First sends: a batch of classes made afresh (not timed), each sent value:
// once. A change to a method only brings its own entries up to date, so only
// a class that has never been sent a message starts without a cache.
constexpr int kUncachedClasses = 64;

void BM_UncachedSend(benchmark::State& state) {
    static int made = 0;
    SEL sel = SEL_("value:");
    long x = 0;
    std::vector<objc::ObjectRef> instances;
    for (auto _ : state) {
        instances.clear();
        for (int i = 0; i < kUncachedClasses; ++i)
            instances.push_back(objc::makeObject(
                objc::ClassBuilder("BenchUncached" + std::to_string(made++), "NSObject").method("value:", &value).build()));
        auto start = std::chrono::steady_clock::now();
        for (const objc::ObjectRef& obj : instances) benchmark::DoNotOptimize(x = objc::send<long>(obj.get(), sel, x));
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Reported per send, comparable with the other figures (hence a fixed
        // number of batches: the per-send time would make the run far too long).
        state.SetIterationTime(elapsed.count() / kUncachedClasses);
    }
}
BENCHMARK(BM_UncachedSend)->UseManualTime()->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
