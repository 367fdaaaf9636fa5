// Decoding a catalogue feed of 10,000 entries into its records, against
// nlohmann-json's own parse of the same bytes in the same run: what the
// decoding layer adds is the difference of the two (its goal: at most half
// the parse's time).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "screens/MLTweaks.h"

namespace {

// Entries like the real feed's, with a case-different key and an unknown one now and then.
const std::string& catalogueFeed() {
    static const std::string text = [] {
        std::string out = R"({"messageUpdate": "Updated for the new release.", "tweakDesc": [)";
        for (int i = 0; i < 10000; ++i) {
            if (i) out += ",";
            out += R"({"emoji": "🔧", "forApp": "App )" + std::to_string(i % 37) + R"(", "link": "https://feeds.vorl.example/catalogue/)" +
                   std::to_string(i) + R"(.html", "title": "Extension number )" + std::to_string(i) + "\"";
            if (i % 10 == 0) out += R"(, "Title": "ignored", "rank": )" + std::to_string(i);
            out += "}";
        }
        return out + "]}";
    }();
    return text;
}

const uint8_t* bytes() { return reinterpret_cast<const uint8_t*>(catalogueFeed().data()); }

void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(bytes(), bytes() + catalogueFeed().size(), nullptr, false);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * catalogueFeed().size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        auto feed = MLTweaks::decode(bytes(), catalogueFeed().size());
        if (!feed.value || (*feed.value)->tweakDesc->size() != 10000) state.SkipWithError("the feed did not decode");
        benchmark::DoNotOptimize(feed);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * catalogueFeed().size()));
}
BENCHMARK(BM_DecodeCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
