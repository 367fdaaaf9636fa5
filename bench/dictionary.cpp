// Dictionary look-up and insertion at 1,000 and 100,000 entries against the
// same work on a std::unordered_map, in one run: with the hash index beside
// the insertion order, both stay flat as the dictionary grows.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"

namespace {

// Every key shares one long prefix and differs only in its decimal suffix, so n = 3 gives
// ios_feature_param_0, _1 and _2; the dictionary and map benchmarks hash the same strings.
std::vector<std::string> keys(std::size_t n) {
    std::vector<std::string> k;
    for (std::size_t i = 0; i < n; ++i) k.push_back("ios_feature_param_" + std::to_string(i));
    return k;
}

// The dictionary is filled once before the timed loop, so only look-ups are timed. The index wraps
// by modulo, so every look-up hits: with 1,000 keys, iteration 1,000 asks for key 0 again.
void BM_DictionaryLookup(benchmark::State& state) {
    auto k = keys(static_cast<std::size_t>(state.range(0)));
    auto dict = NSMutableDictionary::make();
    for (auto& key : k) dict->set(key, NSNumber::make(1L));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dict->find(k[i++ % k.size()]));
}
BENCHMARK(BM_DictionaryLookup)->Arg(1000)->Arg(100000);

// This is the same look-up on a std::unordered_map holding the same NSNumber values, so the two
// differ only in the container.
void BM_UnorderedMapLookup(benchmark::State& state) {
    auto k = keys(static_cast<std::size_t>(state.range(0)));
    std::unordered_map<std::string, objc::ObjectRef> map;
    for (auto& key : k) map.emplace(key, NSNumber::make(1L));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.find(k[i++ % k.size()]));
}
BENCHMARK(BM_UnorderedMapLookup)->Arg(1000)->Arg(100000);

// Filling a dictionary of n entries, per entry.
void BM_DictionaryInsert(benchmark::State& state) {
    auto k = keys(static_cast<std::size_t>(state.range(0)));
    objc::ObjectRef value = NSNumber::make(1L);
    // Each iteration starts from an empty dictionary, so the timed work includes all growth of its
    // storage up to n entries.
    for (auto _ : state) {
        auto dict = NSMutableDictionary::make();
        for (auto& key : k) dict->set(key, value);
        benchmark::DoNotOptimize(dict.get());
    }
    // The items count is iterations times keys, so 50 iterations at 100,000 keys report 5,000,000
    // insertions, and the rate reads per entry.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * k.size()));
}
BENCHMARK(BM_DictionaryInsert)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The map is not reserved, so it rehashes as it grows, just as the dictionary starts empty.
void BM_UnorderedMapInsert(benchmark::State& state) {
    auto k = keys(static_cast<std::size_t>(state.range(0)));
    objc::ObjectRef value = NSNumber::make(1L);
    for (auto _ : state) {
        std::unordered_map<std::string, objc::ObjectRef> map;
        for (auto& key : k) map.emplace(key, value);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * k.size()));
}
BENCHMARK(BM_UnorderedMapInsert)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
