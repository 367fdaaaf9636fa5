// A user-defaults switch read, as every hooked call makes one, against a plain
// cached message send in the same run. The read touches memory only.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/foundation/Containers.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

long value(id, SEL, long x) { return x + 1; }

void BM_CachedSend(benchmark::State& state) {
    static Class cls = objc::ClassBuilder("DefaultsBenchPlain", "NSObject").method("value:", &value).build();
    objc::ObjectRef obj = objc::makeObject(cls);
    long x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(x = objc::send<long>(obj.get(), SEL_("value:"), x));
}
BENCHMARK(BM_CachedSend);

void BM_DefaultsBoolForKey(benchmark::State& state) {
    auto root = std::filesystem::temp_directory_path() / "vorl-bench-defaults";
    platform::Containers::shared().configure(root, root / "Facebook.app");
    NSUserDefaults::resetStandard();
    auto defaults = objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str("disableMark"));
    for (int i = 0; i < 20; ++i) objc::send(defaults, SEL_("setBool:forKey:"), false, objc::str("other" + std::to_string(i)));
    auto key = objc::str("disableMark");
    for (auto _ : state) benchmark::DoNotOptimize(objc::send<bool>(defaults.get(), SEL_("boolForKey:"), key.get()));
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_DefaultsBoolForKey);

}  // namespace

BENCHMARK_MAIN();
