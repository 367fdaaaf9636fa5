// Text layout for a screen of self-sizing rows: the height of 100 wrapping
// labels at a phone's row width, measured from the font file, against a tenth
// of a 120 Hz frame (the share of a frame a table screen's layout may take),
// spun in the same run.
// Then one long note wrapped at a row's width, 1 to 8 MB: a single word with
// no space to break at, against the same amount of ordinary words; both must
// grow linearly with the text (the fitted O(N) with a small RMS).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/NSString.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/text/TextMeasure.h"

namespace {

constexpr auto kTenthOfAFrame = std::chrono::nanoseconds(833'333);

std::vector<objc::Ref<UILabel>> hundredRows() {
    std::vector<objc::Ref<UILabel>> labels;
    for (int i = 0; i < 100; ++i) {
        auto label = UILabel::make("Row " + std::to_string(i) +
                                   ": hides the typing notice from the people you chat with, and keeps read receipts "
                                   "to yourself until you switch it back on in these settings");
        label->numberOfLines = 0;
        label->setFrame(CGRectMake(0, 0, 343, 0));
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

// A catalogue note of `bytes` bytes: one unbroken word, or words and spaces.
std::string note(std::size_t bytes, bool spaced) {
    const std::string words = "hides the typing notice from the people you chat with ";
    std::string text(bytes, 'x');
    if (spaced)
        for (std::size_t i = 0; i < bytes; ++i) text[i] = words[i % words.size()];
    return text;
}

void wrapNote(benchmark::State& state, bool spaced) {
    std::string text = note(static_cast<std::size_t>(state.range(0)), spaced);
    uikit::text::FontAtSize footnote{&uikit::text::FontFace::regular(), 13};
    for (auto _ : state) benchmark::DoNotOptimize(uikit::text::layoutText(footnote, text, 343, 0).height);
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_WrapNoteOfWords(benchmark::State& state) { wrapNote(state, true); }
BENCHMARK(BM_WrapNoteOfWords)->RangeMultiplier(2)->Range(1 << 20, 8 << 20)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_WrapNoteOfOneWord(benchmark::State& state) { wrapNote(state, false); }
BENCHMARK(BM_WrapNoteOfOneWord)->RangeMultiplier(2)->Range(1 << 20, 8 << 20)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
