#pragma once
// A subject against its baseline, timed in alternating short batches on one
// thread, so that both see the same machine: the same core, the same load on
// its sibling and the same clock speed. Each repetition of the benchmark gives
// one "ratio" (subject time over baseline time); a coarse interleaving of whole
// repetitions lets a busy machine's swings fall on one side only. `prepare`
// runs before each batch, outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>

struct NothingToPrepare {
    void operator()() const {}
};

template <class Baseline, class Subject, class Prepare = NothingToPrepare>
void pairedBatches(benchmark::State& state, Baseline baseline, Subject subject, int batch = 4096,
                   Prepare prepare = {}) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> baselineTime{}, subjectTime{};
    bool subjectFirst = false;
    auto timed = [&](auto& run, std::chrono::duration<double>& total) {
        prepare();
        auto start = Clock::now();
        for (int i = 0; i < batch; ++i) run();
        total += Clock::now() - start;
    };
    for (auto _ : state) {
        if (subjectFirst) timed(subject, subjectTime);
        timed(baseline, baselineTime);
        if (!subjectFirst) timed(subject, subjectTime);
        subjectFirst = !subjectFirst;
    }
    double calls = double(state.iterations()) * batch;
    state.counters["baseline ns"] = baselineTime.count() * 1e9 / calls;
    state.counters["subject ns"] = subjectTime.count() * 1e9 / calls;
    state.counters["ratio"] = subjectTime / baselineTime;
}
