// What a switch gate adds to a host call: the host's method called through a
// hook that reads its switch (off, so the host runs) against the same method
// on an unhooked copy of the class, in one run. The gate is the library's own
// (hooks/FeatureSwitch.h); the defaults hold a few other keys, as the host's do.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "hooks/FeatureSwitch.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

long hostCalls = 0;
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

// The host's defaults: some unrelated keys, and the switch stored as asked (or absent).
struct Defaults {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "vorl-bench-switchgate";
    explicit Defaults(int switchState) {  // -1 absent, 0 off, 1 on
        platform::Containers::shared().configure(root, root / "Facebook.app");
        NSUserDefaults::resetStandard();
        auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
        for (int i = 0; i < 20; ++i)
            objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("hostSetting" + std::to_string(i)));
        if (switchState >= 0)
            objc::send(defaults, SEL_("setBool:forKey:"), switchState == 1, objc::str("disableTypingStatus"));
    }
    ~Defaults() {
        NSUserDefaults::resetStandard();
        std::filesystem::remove_all(root);
    }
};

void call(benchmark::State& state, Class cls, int switchState) {
    Defaults defaults(switchState);
    objc::ObjectRef host = objc::makeObject(cls);
    objc::ObjectRef thread = objc::str("thread");
    SEL sel = SEL_("notifyUserDidBeginTyping:");
    long before = hostCalls;
    for (auto _ : state) objc::send(host.get(), sel, thread.get());
    state.counters["host ran"] = benchmark::Counter(double(hostCalls - before) / double(state.iterations()));
}

Class plainClass() {
    static Class cls = hostClass("SwitchGateBenchHost", false);
    return cls;
}
Class gatedClass() {
    static Class cls = hostClass("SwitchGateBenchHostGated", true);
    return cls;
}

void BM_UnhookedHostCall(benchmark::State& state) { call(state, plainClass(), -1); }
BENCHMARK(BM_UnhookedHostCall);

void BM_GatedHostCall_SwitchAbsent(benchmark::State& state) { call(state, gatedClass(), -1); }
BENCHMARK(BM_GatedHostCall_SwitchAbsent);

void BM_GatedHostCall_SwitchOff(benchmark::State& state) { call(state, gatedClass(), 0); }
BENCHMARK(BM_GatedHostCall_SwitchOff);

// For scale: the switch on, the host's code skipped.
void BM_GatedHostCall_SwitchOn(benchmark::State& state) { call(state, gatedClass(), 1); }
BENCHMARK(BM_GatedHostCall_SwitchOn);

}  // namespace

BENCHMARK_MAIN();
