// The calibration's payoff and its cost, reported, not asserted.
//
// Residual: for each run on the 10 kOhm resistor (a current whose potential
// is 80 % of an ADC range), the error against R x I before and after a user's
// potential calibration (with the voltmeter) and current calibration, over
// eight instruments (seeds 1 to 8, each with its own errors and noise). The
// counters: the RMS error before and after in microvolts, after / before,
// and after against the limits of tests/support/CalibrationUser.h:
// the averaging noise alone, and that with the DAC's 16-bit steps.
//
// Execute: one Execute step of each calibration on the real clock, against
// the time its waits add up to (the settling pause and 2000 pauses of
// 0.1 ms; the conversions, 10 us each, come on top).

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>

#include "calib/CalibrationReadings.h"
#include "support/CalibrationUser.h"

namespace galvo::testing {
namespace {

struct TRunCase {
  const char* current;
  const char* axisMin;
  const char* axisMax;
};
constexpr std::array<TRunCase, 6> kRuns{{{"8 uA", "-50", "50 mV"},
                                         {"40 uA", "-250", "250 mV"},
                                         {"80 uA", "-0.5", "0.5 V"},
                                         {"160 uA", "-1", "1 V"},
                                         {"400 uA", "-2.5", "2.5 V"},
                                         {"800 uA", "-5", "5 V"}}};
constexpr int kSeeds = 8;

struct TSums {
  double before = 0, after = 0, afterPerAveraging = 0, afterPerLimit = 0;
  int count = 0;
};

void Residual(benchmark::State& state) {
  const auto which = static_cast<std::size_t>(state.range(0));
  const TRunCase& c = kRuns[which];
  TSums sums;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    TSimulatedProgram program(ResistorSettings(), 10e-6, seed++);
    const TResistorRun before = RunOnResistor(program, c.current, c.axisMin, c.axisMax);
    CalibratePotential(program, {0, 2, 3, 4, 5, 6}, true);
    CalibrateCurrent(program, {4, 3, 2});
    program.Restart();
    const TResistorRun after = RunOnResistor(program, c.current, c.axisMin, c.axisMax);
    const TResidualSigma sigma = ExpectedResidualSigma(*program.sim, after);
    const double e0 = before.mean - 10000.0 * before.amperes;
    const double e1 = after.mean - 10000.0 * after.amperes;
    sums.before += e0 * e0;
    sums.after += e1 * e1;
    sums.afterPerAveraging += std::pow(e1 / sigma.averaging, 2);
    sums.afterPerLimit += std::pow(e1 / sigma.Total(), 2);
    ++sums.count;
  }
  const double n = sums.count;
  state.SetLabel(std::string(c.current) + " on " + c.axisMax + " axis");
  state.counters["before_uV"] = 1e6 * std::sqrt(sums.before / n);
  state.counters["after_uV"] = 1e6 * std::sqrt(sums.after / n);
  state.counters["after/before"] = std::sqrt(sums.after / sums.before);
  state.counters["after/averaging"] = std::sqrt(sums.afterPerAveraging / n);
  state.counters["after/limit"] = std::sqrt(sums.afterPerLimit / n);
}
BENCHMARK(Residual)
    ->DenseRange(0, static_cast<int>(kRuns.size()) - 1)
    ->Iterations(kSeeds)
    ->Unit(benchmark::kMillisecond);

// One Execute press in an open dialog, on the real clock.
void Execute(benchmark::State& state, const char* dialog, int command, int series, double settlingMs,
             void (*prepare)(HeadlessDialog&)) {
  const double waitsMs = series * CalibrationSeriesWaitMs(settlingMs);
  const double conversionsMs = series * kCalibrationReadings * 10e-3;
  TSimulatedProgram program(ResistorSettings(), 10e-6, 1, ClockKind::Real);
  double seconds = 0;
  program.host->ScriptDialog(dialog, [&](HeadlessDialog& d) {
    prepare(d);
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      d.Press(110);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    d.Press(2);
  });
  program.host->SendCommand(command);
  const double ms = 1e3 * seconds / static_cast<double>(state.iterations());
  state.counters["waits_ms"] = waitsMs;
  state.counters["time/waits"] = ms / waitsMs;
  state.counters["time/(waits+conv)"] = ms / (waitsMs + conversionsMs);
}

void PotentialExecute(benchmark::State& state) {
  Execute(state, "CALIBR_POTENTIAL", cmd::kPotentialCalibration, 1, kPotentialSettlingMs,
          [](HeadlessDialog& d) { d.Press(102); });
}
void CurrentFullExecute(benchmark::State& state) {
  Execute(state, "CALIBR_CURRENT", cmd::kCurrentCalibration, 2, kCurrentSettlingMs, [](HeadlessDialog& d) {
    d.Select(104, 3);
    d.Press(102);
  });
}
BENCHMARK(PotentialExecute)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(CurrentFullExecute)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace galvo::testing

BENCHMARK_MAIN();
