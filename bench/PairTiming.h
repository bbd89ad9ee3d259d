#pragma once
// Two ways of doing the same work timed in turns within one benchmark, so
// that both meet the same machine (a shared machine's load comes and goes):
// the program's way and the baseline it is held against, each timed on its
// own, their order swapped every round. Reports the mean of each in
// microseconds and their ratio (program / baseline), the figure to read.

#include <benchmark/benchmark.h>

#include <chrono>

namespace galvo::bench {

template <class Program, class Baseline>
void TimeAgainst(benchmark::State& state, Program&& program, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  Clock::duration programTime{}, baselineTime{};
  bool programFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool runProgram = (turn == 0) == programFirst;
      const Clock::time_point start = Clock::now();
      if (runProgram)
        program();
      else
        baseline();
      (runProgram ? programTime : baselineTime) += Clock::now() - start;
    }
    programFirst = !programFirst;
  }
  const double rounds = static_cast<double>(state.iterations());
  const auto us = [rounds](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / rounds; };
  state.counters["program_us"] = us(programTime);
  state.counters["baseline_us"] = us(baselineTime);
  state.counters["ratio"] = static_cast<double>(programTime.count()) / static_cast<double>(baselineTime.count());
}

}  // namespace galvo::bench
