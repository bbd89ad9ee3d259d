// Timing fidelity of real-time runs in the real window: the simulated
// instrument on its real clock, the Qt host painting the live curve. Reports
// how far the end of the run lies beyond the time axis, in % of it; asserts
// nothing. Runs under whatever Qt platform is set (offscreen by default; use
// xvfb-run with QT_QPA_PLATFORM=xcb for a real X server).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <random>

#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtWindowHost.h"
#include "resources/CommandIds.h"

namespace galvo {
namespace {

void RunAndReportOverrun(benchmark::State& state, const char* timeMax, long double period) {
  const auto scratch = std::filesystem::temp_directory_path() / ("galvo-timing-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(scratch);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  {
    SimulatedInstrumentOptions options;
    options.clock = ClockKind::Real;
    options.settingsFile = scratch / "simulator.conf";
    options.ownerDirectory = scratch / "owners";
    auto instrument = MakeSimulatedInstrument(options);
    QtWindowHost host;
    TMeasurementApp app(host, instrument->Parts());
    host.Show();
    app.Start();
    QCoreApplication::processEvents();
    TMainWindow& w = app.mainWindow();
    w.current.record.timeMax.Set(timeMax);
    w.current.record.period = *Real48::FromValue(period);
    w.current.DeriveValues();

    double overrun = 0;
    for (auto _ : state) {
      w.OnCommand(cmd::kRun);
      const Extended T = w.current.timeScale.maximum.Value();
      const Extended E = w.run.lastElapsedTime ? w.run.lastElapsedTime->Value() : 0;
      overrun = static_cast<double>((E - T) / T * 100);
    }
    state.counters["overrun_percent"] = overrun;
    state.counters["points"] = static_cast<double>(w.points.size());
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(scratch);
}

void BM_FastRegime10sAt1ms(benchmark::State& state) { RunAndReportOverrun(state, "10 s", 0.001L); }
void BM_MediumRegime10sAt10ms(benchmark::State& state) { RunAndReportOverrun(state, "10 s", 0.01L); }

BENCHMARK(BM_FastRegime10sAt1ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MediumRegime10sAt10ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
