#pragma once

// Layout measured against the frame budget of a 120 Hz display: the "frame
// share" counter is the time per layout over 8.33 ms, and the budget itself,
// spun on the clock, runs as the baseline of the same program:
//   BENCHMARK(BM_FrameBudget120Hz)->Unit(benchmark::kMillisecond)->Iterations(20);

#include <benchmark/benchmark.h>

#include <chrono>

inline constexpr double kFrameBudget = 1.0 / 120;

inline void reportFrameShare(benchmark::State& state, double seconds) {
    state.counters["frame share"] = seconds / static_cast<double>(state.iterations()) / kFrameBudget;
}

// The seconds `work` takes.
template <class F>
double timed(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void BM_FrameBudget120Hz(benchmark::State& state) {
    for (auto _ : state) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFrameBudget);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    state.counters["frame share"] = 1;
}
