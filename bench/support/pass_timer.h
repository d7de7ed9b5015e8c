// Timing of benchmark passes for ratios against a baseline pass that is
// timed in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace zev::bench {

// Runs `pass` once per iteration, reports `bytes` per pass as processed and
// returns the seconds one pass took on average.
template <typename Pass>
double TimePasses(benchmark::State& state, std::uint64_t bytes, Pass pass) {
  double seconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pass();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  return seconds / static_cast<double>(state.iterations());
}

}  // namespace zev::bench
