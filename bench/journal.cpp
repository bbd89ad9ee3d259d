// What the run journal costs a run, and what recovery costs at start-up.
//
// BM_RunJournalOnAgainstOff: slow, medium and fast runs on the simulator's
// real clock, alternately without and with the journal (which goes first
// alternates too), in one benchmark run so both meet the same machine. Reports per side the conversions per point
// (sampling efficiency, also against a bare loop of the same driver calls
// over the same time), how far the run ended beyond its time axis and how
// late each point's work ended after its scheduled time (timing fidelity),
// and the ratios with/without: of the totals, and the median of the ratios
// of each pair of neighbouring runs (less moved by a busy machine). The
// fast regime hands over each point as the others do; its goal is an
// efficiency with the journal within 0.5 % of that without.
//
// BM_FastRunHandsOver16001Points: 16001 points handed over and written.
// BM_RecoverJournal16001: reading and checking a 16001-point journal, and the
// whole start-up recovery (question answered Yes, points loaded, taken over
// by a journal of this program and synced).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BareLoop.h"
#include "app/MeasurementApp.h"
#include "calib/CalibrationTable.h"
#include "core/FileIo.h"
#include "data/DataPoint.h"
#include "data/JournalFile.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "files/JournalRecovery.h"
#include "files/RunJournal.h"
#include "measure/Acquisition.h"
#include "measure/RunValues.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "support/StateAccess.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "galvo-journal-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// An idle window that notes, at each plotted point, how late after its
// scheduled time the point's work has got (the journal's hand-over included).
class LatenessWindow final : public TRunDisplay {
 public:
  explicit LatenessWindow(TimersLibrary& timers) : timers_(timers) {}
  void PlotPoint(Extended time, Extended) override {
    lateness += static_cast<double>(timers_.TimersElapsed(1) - static_cast<double>(time));
    ++plotted;
  }
  void ShowReadouts(Extended, Extended, int) override {}
  bool KeepAlive() override { return host_.ProcessEventsDroppingInput(); }
  bool EscapeDown() override { return false; }
  void RepaintNow() override { host_.RepaintNow(); }
  double lateness = 0;
  double plotted = 0;

 private:
  TimersLibrary& timers_;
  HeadlessWindowHost host_{200, 100};
};

class JournalKeeper final : public TPointKeeper {
 public:
  explicit JournalKeeper(TRunJournal& journal) : journal_(journal) {}
  void KeepPoint(const TDataPoint& p) override { journal_.KeepPoint(p); }

 private:
  TRunJournal& journal_;
};

std::unique_ptr<SimulatedInstrument> PreparedInstrument(const fs::path& dir) {
  std::ofstream(dir / "simulator.conf") << "";
  SimulatedInstrumentOptions o;
  o.clock = ClockKind::Real;
  o.settingsFile = dir / "simulator.conf";
  o.ownerDirectory = dir / "owners";
  auto sim = std::make_unique<SimulatedInstrument>(o);
  sim->VornSelectRangeFor(0.5e-6);
  sim->AdcSelectRangeFor(kPotentialInput, 2.0);
  sim->AdcPrepare();
  sim->DacSelectRangeFor(2.0);
  sim->VornReset();
  sim->VornZeroMode();
  sim->VornEnable();
  sim->VornMeasureMode();
  sim->VornSetElectrodes(3);
  sim->DacSetOutput(1e-6 / sim->VornGetRangeFullScale());
  return sim;
}

struct TSide {
  double conversions = 0, bare = 0, points = 0, overrun = 0, lateness = 0, plotted = 0, runs = 0;
};

// range(0): the time axis in ms; range(1): the period in ms.
void BM_RunJournalOnAgainstOff(benchmark::State& state) {
  BenchDir dir;
  auto sim = PreparedInstrument(dir.path());
  const Extended timeMax = static_cast<Extended>(state.range(0)) / 1000;
  const Real48 period = *Real48::FromValue(static_cast<Extended>(state.range(1)) / 1000);
  const Regime regime = RegimeFor(period);
  const TCalibrationTable calibration = TCalibrationTable::Neutral();
  TRunJournal journal(dir.path() / "state");
  JournalKeeper keeper(journal);
  TDataPointList points;
  TRunValues run;
  TSide off, on;
  std::vector<double> pairEfficiency, pairLateness;
  bool journalFirst = false;
  for (auto _ : state) {
    double efficiency[2] = {0, 0}, lateness[2] = {0, 0};
    // Which side runs first alternates, so a slow drift of the machine or
    // of the cell does not favour either.
    journalFirst = !journalFirst;
    for (bool withJournal : {journalFirst, !journalFirst}) {
      TSide& side = withJournal ? on : off;
      LatenessWindow window(*sim);
      points.Clear();
      if (withJournal) journal.Begin(TMeasurementRecord::Default());
      const TAcquisition a{*sim,   *sim,
                           1,      timeMax,
                           period, calibration,
                           points, run,
                           window, withJournal ? static_cast<TPointKeeper&>(keeper) : TPointKeeper::None()};
      const TAcquisitionResult result = Acquire(regime, a);
      const double elapsed = static_cast<double>(run.lastElapsedTime->Value());
      if (withJournal) {
        journal.WriteNow();
        if (journal.keptPoints() != result.points) state.SkipWithError("the journal missed points");
      }
      side.conversions += static_cast<double>(result.conversions);
      side.points += static_cast<double>(result.points);
      side.overrun += (elapsed - static_cast<double>(timeMax)) / static_cast<double>(timeMax) * 100;
      side.lateness += window.lateness;
      side.plotted += window.plotted;
      side.runs += 1;
      const double bare = static_cast<double>(bench::BareConversions(*sim, elapsed));
      side.bare += bare;
      efficiency[withJournal] = static_cast<double>(result.conversions) / bare;
      lateness[withJournal] =
          window.plotted > 0 ? window.lateness / window.plotted : 0;  // the fast regime plots nothing
    }
    pairEfficiency.push_back(efficiency[1] / efficiency[0]);
    pairLateness.push_back((lateness[1] - lateness[0]) * 1e6);
  }
  journal.Discard();
  auto report = [&](const char* name, const TSide& s) {
    state.counters[std::string(name) + "_conv_per_point"] = s.conversions / s.points;
    state.counters[std::string(name) + "_efficiency"] = s.conversions / s.bare;
    state.counters[std::string(name) + "_overrun_pct"] = s.overrun / s.runs;
    if (s.plotted > 0) state.counters[std::string(name) + "_late_us"] = s.lateness / s.plotted * 1e6;
  };
  report("off", off);
  report("on", on);
  state.counters["efficiency_on_per_off"] = (on.conversions / on.bare) / (off.conversions / off.bare);
  state.counters["conv_per_point_on_per_off"] = (on.conversions / on.points) / (off.conversions / off.points);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["median_pair_efficiency_on_per_off"] = median(pairEfficiency);
  state.counters["median_pair_late_us_on_minus_off"] = median(pairLateness);
  if (regime == Regime::Fast) {
    const double ratio = median(pairEfficiency);
    std::printf("fast regime, efficiency with the journal against without (median of pairs): %.4f; goal >= 0.995: %s\n",
                ratio, ratio >= 0.995 ? "met" : "short");
  }
}
// A 2 s slow run at 100 ms, a 1 s medium run at 10 ms, a 2 s fast run at
// 1 ms, alternately off and on.
BENCHMARK(BM_RunJournalOnAgainstOff)
    ->Args({2000, 100})
    ->Args({1000, 10})
    ->Args({2000, 1})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr std::size_t kRunPoints = 16001;

std::vector<TDataPoint> RunPoints() {
  std::vector<TDataPoint> points;
  for (std::size_t i = 0; i < kRunPoints; ++i) {
    const Extended t = static_cast<Extended>(i) * 0.005L;
    points.push_back({*Real48::FromValue(t), *Real48::FromValue(-0.8L + 1.6L * t / 80.0L)});
  }
  return points;
}

// 16001 points handed over and written (not synced): the hand-over and the
// encoding and write the helper thread does.
void BM_FastRunHandsOver16001Points(benchmark::State& state) {
  BenchDir dir;
  const std::vector<TDataPoint> points = RunPoints();
  TRunJournal journal(dir.path() / "state");
  for (auto _ : state) {
    state.PauseTiming();
    journal.Begin(TMeasurementRecord::Default());
    state.ResumeTiming();
    for (const TDataPoint& p : points) journal.KeepPoint(p);
    journal.WriteNow();
  }
  journal.Discard();
  // The hand-over and the write, per point: an upper bound of what a run's
  // per-point work pays for the journal (the write is the helper thread's).
  state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(state.iterations() * kRunPoints),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FastRunHandsOver16001Points)->Unit(benchmark::kMicrosecond);

TProcessIdentity GoneProgram() {
  TProcessIdentity who = ThisProcess();
  who.bootId = "00000000-0000-0000-0000-000000000000";
  return who;
}

std::vector<std::uint8_t> LeftJournal() {
  TMeasurementRecord record = TMeasurementRecord::Default();
  record.description[0].Set("2024.01.02");
  record.description[1].Set("8:00:00");
  const JournalHeaderBytes h = EncodeJournalHeader(GoneProgram(), record);
  std::vector<std::uint8_t> bytes(h.begin(), h.end());
  const std::vector<TDataPoint> points = RunPoints();
  for (std::size_t i = 0; i < points.size(); ++i) {
    JournalPointBytes p;
    EncodeJournalPoint(i, points[i], p.data());
    bytes.insert(bytes.end(), p.begin(), p.end());
  }
  return bytes;
}

// Finding and checking a left 16001-point journal: read, decode, judge.
void BM_RecoverJournal16001_Read(benchmark::State& state) {
  BenchDir dir;
  const fs::path state_dir = dir.path() / "state";
  fs::create_directories(state_dir);
  if (!WriteFileSafely(state_dir / "run-bench1.journal", LeftJournal()).ok()) {
    state.SkipWithError("cannot write the journal");
    return;
  }
  for (auto _ : state) {
    const std::vector<TLeftJournal> left = FindLeftJournals(state_dir);
    if (left.size() != 1 || left[0].decode.points.size() != kRunPoints) state.SkipWithError("not found");
    benchmark::DoNotOptimize(left.data());
  }
}
BENCHMARK(BM_RecoverJournal16001_Read)->Unit(benchmark::kMillisecond);

// The whole start-up step: found, asked (Yes), loaded into the window,
// taken over by this program's journal and synced to the disk.
void BM_RecoverJournal16001_StartUp(benchmark::State& state) {
  BenchDir dir;
  const fs::path state_dir = dir.path() / "state";
  fs::create_directories(state_dir);
  fs::permissions(state_dir, fs::perms::owner_all, fs::perm_options::replace);
  const std::vector<std::uint8_t> left = LeftJournal();
  const fs::path previous = fs::current_path();
  fs::current_path(dir.path());
  auto sim = PreparedInstrument(dir.path());
  for (auto _ : state) {
    state.PauseTiming();
    if (!WriteFileSafely(state_dir / "run-bench1.journal", left).ok()) state.SkipWithError("cannot write");
    HeadlessWindowHost host(1000, 700);
    host.AnswerNextMessageBox(mb::kIdYes);
    auto app = std::make_unique<TMeasurementApp>(host, sim->Parts(), state_dir);
    host.Show();
    state.ResumeTiming();
    app->Start();
    state.PauseTiming();
    if (testing::PointsOf(app->mainWindow()).size() != kRunPoints) state.SkipWithError("not recovered");
    testing::ExperimentOf(app->mainWindow()).Abandon();
    app.reset();
    state.ResumeTiming();
  }
  fs::current_path(previous);
}
BENCHMARK(BM_RecoverJournal16001_StartUp)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace galvo

BENCHMARK_MAIN();
