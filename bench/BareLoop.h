#pragma once
// The baseline of the sampling benchmarks: the run's three driver calls and
// its addition, nothing else, until the timer reads `seconds`.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "drivers/sim/SimulatedInstrument.h"

namespace galvo::bench {

inline std::uint64_t BareConversions(SimulatedInstrument& sim, double seconds) {
  std::uint64_t sum = 0, count = 0;
  sim.TimersReset(1);
  sim.TimersStart(1);
  do {
    sim.AdcStartConversion();
    ++count;
    sum += sim.AdcReadRaw();
  } while (sim.TimersElapsed(1) < seconds);
  benchmark::DoNotOptimize(sum);
  return count;
}

}  // namespace galvo::bench
