// Sampling efficiency of the fast regime: the conversions a 1 ms run reaches
// per point on the simulator's real-time clock, against what the same three
// driver calls reach in a bare loop over the same time. The difference is
// what the per-point work and keeping the window alive cost the sampling.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BareLoop.h"
#include "calib/CalibrationTable.h"
#include "data/DataPoint.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "measure/Acquisition.h"
#include "measure/RunValues.h"
#include "platform/headless/HeadlessWindowHost.h"

namespace galvo {
namespace {

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "galvo-acq-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The window of a run with nothing to paint: what an idle window costs.
class IdleWindow final : public TRunDisplay {
 public:
  void PlotPoint(Extended, Extended) override {}
  void ShowReadouts(Extended, Extended, int) override {}
  bool KeepAlive() override { return host_.ProcessEventsDroppingInput(); }
  bool EscapeDown() override { return false; }
  void RepaintNow() override { host_.RepaintNow(); }

 private:
  HeadlessWindowHost host_{200, 100};
};

// A 1 uA run on a -1 .. 1 V axis, as the program prepares it.
void PrepareRun(SimulatedInstrument& sim) {
  sim.VornSelectRangeFor(0.5e-6);
  sim.AdcSelectRangeFor(kPotentialInput, 2.0);
  sim.AdcPrepare();
  sim.DacSelectRangeFor(2.0);
  sim.VornReset();
  sim.VornZeroMode();
  sim.VornEnable();
  sim.VornMeasureMode();
  sim.VornSetElectrodes(3);
  sim.DacSetOutput(1e-6 / sim.VornGetRangeFullScale());
}

void BM_FastRegimeEfficiency(benchmark::State& state) {
  BenchDir dir;
  std::ofstream(dir.path() / "simulator.conf") << "";
  SimulatedInstrumentOptions o;
  o.clock = ClockKind::Real;
  o.settingsFile = dir.path() / "simulator.conf";
  o.ownerDirectory = dir.path() / "owners";
  SimulatedInstrument sim(o);
  PrepareRun(sim);

  const Real48 period = *Real48::FromValue(0.001L);
  const Extended timeMax = static_cast<Extended>(state.range(0)) / 1000;
  const TCalibrationTable calibration = TCalibrationTable::Neutral();
  TDataPointList points;
  TRunValues run;
  IdleWindow window;
  double regime = 0, bare = 0, pointsTaken = 0;
  for (auto _ : state) {
    points.Clear();
    const TAcquisition a{sim, sim, 1, timeMax, period, calibration, points, run, window};
    const TAcquisitionResult result = AcquireFast(a);
    const double elapsed = static_cast<double>(run.lastElapsedTime->Value());
    regime += static_cast<double>(result.conversions);
    pointsTaken += static_cast<double>(result.points);
    bare += static_cast<double>(bench::BareConversions(sim, elapsed));
  }
  state.counters["conversions_per_point"] = regime / pointsTaken;
  state.counters["bare_per_period"] = bare / pointsTaken;
  state.counters["efficiency"] = regime / bare;
}

// Runs of 1 s and 5 s at 1 ms.
BENCHMARK(BM_FastRegimeEfficiency)->Arg(1000)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 1 ms runs with potential limits (0.9 V above, -0.9 V below, which
// the run never reaches, so every point is checked and the whole run taken)
// and without, in turns: each run's conversions against a bare loop over its
// own time. The goal: with limits, the ratio to the bare loop within 0.5 % of
// the ratio without.
void BM_FastRegimeWithLimits(benchmark::State& state) {
  BenchDir dir;
  std::ofstream(dir.path() / "simulator.conf") << "";
  SimulatedInstrumentOptions o;
  o.settingsFile = dir.path() / "simulator.conf";
  o.ownerDirectory = dir.path() / "owners";
  SimulatedInstrument sim(o);
  PrepareRun(sim);

  const Real48 period = *Real48::FromValue(0.001L);
  const Extended timeMax = static_cast<Extended>(state.range(0)) / 1000;
  const TCalibrationTable calibration = TCalibrationTable::Neutral();
  TDataPointList points;
  TRunValues run;
  IdleWindow window;
  double regime[2] = {0, 0}, bare[2] = {0, 0};
  bool limitedFirst = false;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const int limited = (turn == 0) == limitedFirst ? 1 : 0;
      points.Clear();
      const TLimitBounds bounds = limited ? TLimitBounds{0.9, -0.9} : TLimitBounds{};
      const TAcquisition a{sim,   sim, 1, timeMax, period, calibration, points, run, window, TPointKeeper::None(),
                           bounds};
      const TAcquisitionResult result = AcquireFast(a);
      if (result.limit != LimitPassed::None) state.SkipWithError("a limit was passed");
      const double elapsed = static_cast<double>(run.lastElapsedTime->Value());
      regime[limited] += static_cast<double>(result.conversions);
      bare[limited] += static_cast<double>(bench::BareConversions(sim, elapsed));
    }
    limitedFirst = !limitedFirst;
  }
  const double without = regime[0] / bare[0], with = regime[1] / bare[1];
  state.counters["efficiency_without"] = without;
  state.counters["efficiency_with"] = with;
  state.counters["with_over_without"] = with / without;
  const bool met = with >= without * 0.995;
  state.SetLabel(std::string("goal: with limits within 0.5 % of without: ") + (met ? "met" : "short"));
}

BENCHMARK(BM_FastRegimeWithLimits)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace galvo

BENCHMARK_MAIN();
