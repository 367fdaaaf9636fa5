// User-defaults reads as every hooked call makes one (vorl::FeatureSwitch, the
// same read the hooks make) and switch flips, against a plain cached message
// send in the same run: a stored and an absent key, 21 and 10,001 keys stored,
// one and eight threads reading at once.
#include <benchmark/benchmark.h>

#include "DefaultsFixture.h"
#include "common/FeatureSwitch.h"

namespace {

long value(id, SEL, long x) { return x + 1; }

void BM_CachedSend(benchmark::State& state) {
    static Class cls = objc::ClassBuilder("DefaultsBenchPlain", "NSObject").method("value:", &value).build();
    objc::ObjectRef obj = objc::makeObject(cls);
    long x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = objc::send<long>(obj.get(), SEL_("value:"), x));
}
BENCHMARK(BM_CachedSend)->Threads(1)->Threads(8);

// Arguments: keys stored besides the switch; whether the read key is the stored switch (1) or absent (0).
void BM_SwitchRead(benchmark::State& state) {
    static const vorl::FeatureSwitch stored("disableMark");
    static const vorl::FeatureSwitch absent("neverStored");
    if (state.thread_index() == 0) prepareDefaults(static_cast<int>(state.range(0)), "disableMark", 1);
    const vorl::FeatureSwitch& key = state.range(1) ? stored : absent;
    for (auto _ : state) benchmark::DoNotOptimize(key.isOn());
}
BENCHMARK(BM_SwitchRead)->ArgNames({"keys", "stored"})->ArgsProduct({{20, 10000}, {1, 0}})->Threads(1)->Threads(8);

// A flip on the calling thread: the new value counts at once and is appended to the
// journal (one small write), the file is written elsewhere. Compare with BM_SwitchRead.
void BM_SwitchFlip(benchmark::State& state) {
    prepareDefaults(static_cast<int>(state.range(0)), "disableMark", 1);
    auto defaults = &NSUserDefaults::standard();
    objc::ObjectRef key = objc::str("disableMark");
    bool on = false;
    for (auto _ : state) objc::send(defaults, SEL_("setBool:forKey:"), on = !on, key.get());
    objc::send<bool>(defaults, SEL_("synchronize"));  // after the timed loop
}
BENCHMARK(BM_SwitchFlip)->ArgName("keys")->Arg(20)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
