// The inner sampling loop of a run: one conversion started, its raw code
// read and the timer read, as often as the period allows. Reported in
// conversions per second on the virtual clock, so the figure is the cost of
// the simulation itself (a real 10 us converter allows 100 000 per second).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drivers/sim/SimulatedInstrument.h"

namespace galvo {
namespace {

// A private directory for the settings file and the owner names.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "galvo-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~BenchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void Sampling(benchmark::State& state, const char* settings) {
  BenchDir dir;
  std::ofstream(dir.path() / "simulator.conf") << settings;
  SimulatedInstrumentOptions o;
  o.clock = ClockKind::Virtual;
  o.settingsFile = dir.path() / "simulator.conf";
  o.ownerDirectory = dir.path() / "owners";
  SimulatedInstrument sim(o);
  // The program's set-up for the default method: 1 uA on a -1 .. 1 V axis.
  sim.VornSelectRangeFor(0.5e-6);
  sim.AdcSelectRangeFor(kPotentialInput, 2.0);
  sim.AdcPrepare();
  sim.DacSelectRangeFor(2.0);
  sim.VornReset();
  sim.VornEnable();
  sim.VornMeasureMode();
  sim.DacSetOutput(1.0);
  sim.TimersReset(1);
  sim.TimersStart(1);
  std::uint64_t sum = 0;
  double elapsed = 0.0;
  for (auto _ : state) {
    sim.AdcStartConversion();
    sum += sim.AdcReadRaw();
    elapsed = sim.TimersElapsed(1);
    benchmark::DoNotOptimize(elapsed);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  state.counters["simulated_s"] = elapsed;
}

void BM_SamplingCell(benchmark::State& state) { Sampling(state, ""); }
void BM_SamplingResistor(benchmark::State& state) { Sampling(state, "load = resistor\n"); }
void BM_SamplingQuietCell(benchmark::State& state) { Sampling(state, "noise = 0\n"); }

BENCHMARK(BM_SamplingCell);
BENCHMARK(BM_SamplingResistor);
BENCHMARK(BM_SamplingQuietCell);

}  // namespace
}  // namespace galvo

BENCHMARK_MAIN();
