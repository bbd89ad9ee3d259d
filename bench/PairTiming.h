#pragma once
// Two ways of doing the same work timed in turns within one benchmark, so
// that both meet the same machine (a shared machine's load comes and goes):
// the program's way and the baseline it is held against, each timed on its
// own, their order swapped every round. Reports the mean of each in
// microseconds, their ratio (program / baseline, from the totals: the figure
// to read) and the least, median and greatest ratio of single rounds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Goals.h"

namespace galvo::bench {

struct PairFigures {
  double ratio = 0;  // of the totals
  Spread rounds;     // of the rounds' ratios
};

// The figure as the table shows it: the ratio of totals, then the least,
// median and greatest ratio of single rounds, each in `format` ("%.2f").
inline std::string FigureText(const PairFigures& f, const char* format) {
  const std::string pattern = std::string(format) + " (" + format + " / " + format + " / " + format + ")";
  char text[128];
  std::snprintf(text, sizeof text, pattern.c_str(), f.ratio, f.rounds.min, f.rounds.median, f.rounds.max);
  return text;
}

template <class Program, class Baseline>
PairFigures TimeAgainst(benchmark::State& state, Program&& program, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  Clock::duration programTime{}, baselineTime{};
  std::vector<double> ratios;
  bool programFirst = true;
  for (auto _ : state) {
    Clock::duration round[2]{};
    for (int turn = 0; turn < 2; ++turn) {
      const bool runProgram = (turn == 0) == programFirst;
      const Clock::time_point start = Clock::now();
      if (runProgram)
        program();
      else
        baseline();
      round[runProgram ? 0 : 1] = Clock::now() - start;
    }
    programTime += round[0];
    baselineTime += round[1];
    ratios.push_back(static_cast<double>(round[0].count()) / static_cast<double>(round[1].count()));
    programFirst = !programFirst;
  }
  const double rounds = static_cast<double>(state.iterations());
  const auto us = [rounds](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count() / rounds; };
  PairFigures figures{static_cast<double>(programTime.count()) / static_cast<double>(baselineTime.count()),
                      SpreadOf(std::move(ratios))};
  state.counters["program_us"] = us(programTime);
  state.counters["baseline_us"] = us(baselineTime);
  state.counters["ratio"] = figures.ratio;
  state.counters["ratio_min"] = figures.rounds.min;
  state.counters["ratio_median"] = figures.rounds.median;
  state.counters["ratio_max"] = figures.rounds.max;
  return figures;
}

}  // namespace galvo::bench
