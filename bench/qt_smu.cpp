// Runs on a source-measure unit as a user makes them: the program as it is
// shipped (its Qt host, the run journal on, the live curve drawn), the "smu"
// driver as the registry makes it, and the project's simulated 2400 behind a
// loopback socket, in real time. Each run is paired with the bare engine:
// the same driver asked for the same readings with no window at all, the
// order swapped every pair.
//
//   medium 10 ms (1001 points read point by point): lateness of every point,
//     the SMU's own time of its reading against i x period, as % of the
//     period; its 99th percentile and maximum.
//   fast 2 ms (2000 points into the SMU's buffer): what the program does after
//     the sweep (fetching the buffer over the link, parsing, storing,
//     drawing the whole curve) as % of the run's time.
//
// Left out: a real instrument and a real network (the simulated SMU keeps
// the manual's timing and runs on this machine, sharing its processors),
// serial and USBTMC links (the serial line's own time is refused in
// advance), and the window under an X server unless QT_QPA_PLATFORM=xcb.
// GALVO_BENCH_ROUNDS sets the pairs (4).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Goals.h"
#include "QtBenchMain.h"
#include "RunProbe.h"
#include "SmuServer.h"
#include "app/MeasurementApp.h"
#include "conf/ProgramConf.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/DriverRegistry.h"
#include "drivers/InstrumentAcquisition.h"
#include "drivers/InstrumentClaim.h"
#include "drivers/VornLibrary.h"
#include "host/QtWindowHost.h"
#include "resources/CommandIds.h"
#include "support/StateAccess.h"

namespace galvo {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int Rounds() {
  const char* text = std::getenv("GALVO_BENCH_ROUNDS");
  const int rounds = text ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 4;
}

// The driver's engine on its way to the program: every reading's own time
// noted, and the moment the run started.
class EngineProbe final : public InstrumentAcquisition {
 public:
  explicit EngineProbe(InstrumentAcquisition& engine) : engine_(engine) { readAt.reserve(16001); }

  std::vector<double> readAt;  // the SMU's time of each reading, s after point 0
  Clock::time_point started;

  std::string RefusePlan(const TRunPlan& plan) override { return engine_.RefusePlan(plan); }
  bool StartRun(const TRunPlan& plan) override {
    readAt.clear();
    const bool ok = engine_.StartRun(plan);
    started = Clock::now();
    return ok;
  }
  ReadingStep NextReading(double deadline, TInstrumentReading& reading) override {
    const ReadingStep step = engine_.NextReading(deadline, reading);
    if (step == ReadingStep::Reading) readAt.push_back(reading.seconds);
    return step;
  }
  double RunElapsed() override { return engine_.RunElapsed(); }
  std::string EndRun() override { return engine_.EndRun(); }
  bool OutputSwitchedOff() override { return engine_.OutputSwitchedOff(); }
  std::string Problem() override { return engine_.Problem(); }
  std::string Identity() override { return engine_.Identity(); }
  std::string SelfTest() override { return engine_.SelfTest(); }

 private:
  InstrumentAcquisition& engine_;
};

// A point's lateness: the SMU's time of its reading after i x period, % of
// the period.
std::vector<double> LatenessPct(const std::vector<double>& readAt, double period) {
  std::vector<double> late;
  for (std::size_t i = 0; i < readAt.size(); ++i)
    late.push_back((readAt[i] - static_cast<double>(i) * period) / period * 100);
  std::sort(late.begin(), late.end());
  return late;
}

double Percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

struct TRunFigures {
  double lateP99Pct = 0, lateMaxPct = 0;
  double afterSweepPct = 0;  // fetch, parse, store and draw after the sweep, % of the run
  std::size_t points = 0;
};

class SmuProgram {
 public:
  SmuProgram(const std::filesystem::path& scratch, const char* timeMax, long double period)
      : server_(smusim::TSmuServer::ListenTcp(smusim::TSimOptions{})),
        driver_(MakeDriver(server_->Address())),
        parts_(driver_->Parts()),
        probe_(*parts_.acquisition),
        host_(qtHost_),
        app_(host_, WithProbe(), scratch / "journal") {
    qtHost_.Show();
    app_.Start();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    TMainWindow& w = app_.mainWindow();
    testing::CurrentOf(w).record.timeMax.Set(timeMax);
    testing::CurrentOf(w).record.period = *Real48::FromValue(period);
    testing::CurrentOf(w).DeriveValues();
    period_ = static_cast<double>(testing::CurrentOf(w).record.period.Value());
    last_ = static_cast<double>(testing::CurrentOf(w).timeScale.maximum.Value());
  }

  // One run in the window, from the Run command to its return.
  TRunFigures Run() {
    TMainWindow& w = app_.mainWindow();
    testing::FilesOf(w).modified = false;
    w.OnCommand(cmd::kRun);
    const Clock::time_point end = Clock::now();
    return Figures(end);
  }

  // The same readings from the same driver without a window: the engine
  // alone, for as long as the run.
  TRunFigures Bare() {
    Instrument& in = parts_;
    const TClaimResult claim = ClaimInstrument(in);
    if (!claim.claimed()) return {};
    TRunPlan plan;
    plan.period = period_;
    plan.lastPoint = static_cast<int>(std::lround(last_ / period_));
    plan.current = 1e-6;
    plan.potentialSpan = 2.0;
    plan.buffered = period_ < 0.01;
    in.vorn->VornSelectRangeFor(plan.current / 2);
    in.adc->AdcSelectRangeFor(in.adc->AdcFirstInput(), plan.potentialSpan);
    in.vorn->VornReset();
    in.vorn->VornEnable();
    in.vorn->VornMeasureMode();
    in.dac->DacSetOutput(plan.current / in.vorn->VornGetRangeFullScale());
    probe_.StartRun(plan);
    TInstrumentReading reading;
    for (int i = 0; i <= plan.lastPoint;) {
      const ReadingStep step = probe_.NextReading(probe_.RunElapsed() + 0.025, reading);
      if (step == ReadingStep::Failed) break;
      if (step == ReadingStep::Reading) ++i;
    }
    const Clock::time_point end = Clock::now();
    probe_.EndRun();
    ReleaseInstrument(in, claim.timer);
    return Figures(end);
  }

 private:
  static std::unique_ptr<InstrumentDriver> MakeDriver(const std::string& address) {
    const TProgramConf conf = TProgramConf::Parse("smu.address = " + address + "\n");
    return StandardDrivers().Find("smu")->make(conf);
  }
  Instrument WithProbe() {
    Instrument in = parts_;
    in.acquisition = &probe_;
    return in;
  }
  TRunFigures Figures(Clock::time_point end) const {
    TRunFigures f;
    f.points = probe_.readAt.size();
    if (probe_.readAt.empty()) return f;
    const std::vector<double> late = LatenessPct(probe_.readAt, period_);
    f.lateP99Pct = Percentile(late, 0.99);
    f.lateMaxPct = late.back();
    const double sweep = probe_.readAt.back();
    const double run = static_cast<double>(probe_.readAt.size() - 1) * period_;
    f.afterSweepPct = (Seconds(end - probe_.started) - sweep) / run * 100;
    return f;
  }

  std::unique_ptr<smusim::TSmuServer> server_;
  std::unique_ptr<InstrumentDriver> driver_;
  Instrument parts_;
  EngineProbe probe_;
  QtWindowHost qtHost_;
  bench::TimedWindowHost host_;
  TMeasurementApp app_;
  double period_ = 0, last_ = 0;
};

template <class Field>
bench::Spread Over(const std::vector<TRunFigures>& runs, Field field) {
  std::vector<double> values;
  for (const TRunFigures& f : runs) values.push_back(static_cast<double>(f.*field));
  return bench::SpreadOf(std::move(values));
}

void RunPairs(benchmark::State& state, const char* what, const char* timeMax, long double period) {
  const auto scratch = std::filesystem::temp_directory_path() / ("galvo-smu-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(scratch);
  std::filesystem::permissions(scratch, std::filesystem::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);  // the driver's owner names
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  {
    SmuProgram program(scratch, timeMax, period);
    std::vector<TRunFigures> runs, bare;
    for (auto _ : state) {
      for (int round = 0; round < Rounds(); ++round) {
        if (round % 2 == 0) {
          runs.push_back(program.Run());
          bare.push_back(program.Bare());
        } else {
          bare.push_back(program.Bare());
          runs.push_back(program.Run());
        }
      }
    }
    const std::string name = "bench_qt_smu";
    const std::string about = std::string(what) + ", " + std::to_string(runs.size()) + " pairs: ";
    const auto figure = [&](const std::string& text, const bench::Spread& s) {
      char buffer[160];
      std::snprintf(buffer, sizeof buffer, "%.2f (%.2f / %.2f / %.2f)", s.median, s.min, s.median, s.max);
      bench::ReportFigure(name, about + text, buffer);
    };
    state.counters["points"] = static_cast<double>(Over(runs, &TRunFigures::points).median);
    if (period >= 0.01L) {
      const bench::Spread p99 = Over(runs, &TRunFigures::lateP99Pct);
      bench::ReportGoal(name, about + "99th percentile of lateness, % of the period (median)", bench::Bound::Below, 10,
                        p99.median, p99, "%.2f");
      figure("maximum lateness, % of the period", Over(runs, &TRunFigures::lateMaxPct));
      figure("the bare engine: 99th percentile of lateness, % of the period", Over(bare, &TRunFigures::lateP99Pct));
    } else {
      const bench::Spread after = Over(runs, &TRunFigures::afterSweepPct);
      bench::ReportGoal(name, about + "fetch and drawing after the sweep, % of the run's time (median)",
                        bench::Bound::Below, 10, after.median, after, "%.2f");
      figure("the bare engine: fetch after the sweep, % of the run's time", Over(bare, &TRunFigures::afterSweepPct));
    }
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(scratch);
}

void BM_SmuMedium10ms(benchmark::State& state) { RunPairs(state, "2400 over loopback, medium 10 ms", "10 s", 0.01L); }
void BM_SmuFastBuffered2ms(benchmark::State& state) {
  RunPairs(state, "2400 over loopback, fast 2 ms, 2000 points", "3.998 s", 0.002L);
}

BENCHMARK(BM_SmuMedium10ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SmuFastBuffered2ms)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) { return galvo::bench::RunQtBenchmarks(argc, argv); }
