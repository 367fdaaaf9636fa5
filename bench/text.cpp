// Text layout for a screen of self-sizing rows: the height of 100 wrapping
// labels at a phone's row width, measured from the font file, against a tenth
// of a 120 Hz frame (the share of a frame a table screen's layout may take),
// spun in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/NSString.h"
#include "platform/uikit/UILabel.h"

namespace {

constexpr auto kTenthOfAFrame = std::chrono::nanoseconds(833'333);

std::vector<objc::Ref<UILabel>> hundredRows() {
    std::vector<objc::Ref<UILabel>> labels;
    for (int i = 0; i < 100; ++i) {
        auto label = UILabel::make("Row " + std::to_string(i) +
                                   ": hides the typing notice from the people you chat with, and keeps read receipts "
                                   "to yourself until you switch it back on in these settings");
        label->numberOfLines = 0;
        label->frame = CGRectMake(0, 0, 343, 0);
        label->font = UIFont::preferred(UIFontTextStyleFootnote);
        labels.push_back(label);
    }
    return labels;
}

void BM_TenthOfA120HzFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto until = std::chrono::steady_clock::now() + kTenthOfAFrame;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
}
BENCHMARK(BM_TenthOfA120HzFrame)->Unit(benchmark::kMicrosecond);

void BM_HundredWrappingLabelHeights(benchmark::State& state) {
    auto labels = hundredRows();
    for (auto _ : state) {
        double total = 0;
        for (auto& label : labels) total += objc::send<CGSize>(label.get(), SEL_("intrinsicContentSize")).height;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_HundredWrappingLabelHeights)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
