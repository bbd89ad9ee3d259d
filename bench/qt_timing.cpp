// Runs in the real window as a user makes them: the program as it is
// shipped (its Qt host, the run journal on), offscreen by default or under
// an X server with QT_QPA_PLATFORM=xcb, the simulated instrument on its real
// clock, the live curve drawn. Under each load, several pairs of a run and
// the bare loop of the same driver calls for the run's length, in turns, the
// order swapped every pair. Per run:
//
//   lateness of every point: how long after its sampling was due (the time
//     of the point before it; 0 for the first) the point's first conversion
//     started; its median, 99th percentile and maximum, in microseconds and
//     in % of the period, and the index of the latest point. It grows with
//     every delay between points (the per-point work, a window turn, the
//     machine running something else) and shows a run falling behind.
//   window_pct: the run's time spent in the window's turns, which is the
//     share of conversions the window costs.
//   efficiency: the run's conversions per second against its pair's bare
//     loop, which is paced as a run is (a point each period, nothing done
//     at its end) so that its own lateness shows what the machine alone
//     does to a sampling loop.
//   rss_before_mb, rss_after_mb: the resident size around the run;
//     locked_kb: locked memory in the middle of the run.
//
// Each as least / median / greatest over the pairs (_min, _med, _max). The
// loads: none, a second busy process anywhere, and one sharing the sampling
// thread's processor. The goals (no load) are judged on the medians and
// printed with "met" or "short". GALVO_BENCH_ROUNDS sets the pairs per load
// (4).

#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Goals.h"
#include "QtBenchMain.h"
#include "RunProbe.h"
#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "graph/GraphStyle.h"
#include "host/QtWindowHost.h"
#include "resources/CommandIds.h"
#include "support/StateAccess.h"

namespace galvo {
namespace {

enum Load { kNoLoad = 0, kBusyElsewhere = 1, kBusySameProcessor = 2 };

// A field of /proc/self/status, in kB.
long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

// A second process that only spins, for as long as this object lives; on
// the sampling thread's processor when asked, both held there.
class BusyProcess {
 public:
  explicit BusyProcess(Load load) {
    if (load == kNoLoad) return;
    if (load == kBusySameProcessor) {
      ::sched_getaffinity(0, sizeof previous_, &previous_);
      CPU_ZERO(&one_);
      CPU_SET(::sched_getcpu(), &one_);
      ::sched_setaffinity(0, sizeof one_, &one_);
      pinned_ = true;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
  }
  ~BusyProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (pinned_) ::sched_setaffinity(0, sizeof previous_, &previous_);
  }
  BusyProcess(const BusyProcess&) = delete;
  BusyProcess& operator=(const BusyProcess&) = delete;

 private:
  pid_t pid_ = -1;
  bool pinned_ = false;
  cpu_set_t previous_{};
  cpu_set_t one_{};
};

double Percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

// Pairs per load: a run of the program and the bare loop, in turns.
int Rounds() {
  const char* text = std::getenv("GALVO_BENCH_ROUNDS");
  const int rounds = text ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 4;
}

const char* LoadName(Load load) {
  switch (load) {
    case kNoLoad: return "no load";
    case kBusyElsewhere: return "busy process anywhere";
    case kBusySameProcessor: return "busy process on the sampling processor";
  }
  return "";
}

// One run of the program, as measured.
struct RunFigures {
  double efficiency = 0;  // conversions per second against the bare loop's in its pair
  double windowPct = 0;   // the run's time spent in the window's turns, % of the run
  double lateMedianUs = 0, lateP99Pct = 0, lateMaxPct = 0, lateMaxUs = 0;
  double worstPoint = 0;  // the index of the latest point
  double rssBeforeMb = 0, rssAfterMb = 0, lockedKb = 0, lockedAfterKb = 0;
  double bareLateMaxPct = 0;  // the paced bare loop's, in its pair
};

// The program as it is shipped (the run journal kept in its own directory),
// in the real window, on the simulated instrument's real clock.
class ProgramUnderTest {
 public:
  ProgramUnderTest(const std::filesystem::path& scratch, const char* timeMax, long double period)
      : instrument_(MakeInstrument(scratch)),
        probe_(*instrument_),
        host_(qtHost_),
        app_(host_, probe_.Parts(), scratch / "journal") {
    qtHost_.Show();
    app_.Start();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    TMainWindow& w = app_.mainWindow();
    testing::CurrentOf(w).record.timeMax.Set(timeMax);
    testing::CurrentOf(w).record.period = *Real48::FromValue(period);
    testing::CurrentOf(w).DeriveValues();
  }

  double Period() { return static_cast<double>(testing::CurrentOf(app_.mainWindow()).record.period.Value()); }
  double Duration() { return static_cast<double>(testing::CurrentOf(app_.mainWindow()).timeScale.maximum.Value()); }

  // conversions / elapsed of the run, and everything but its efficiency.
  RunFigures Run(double& conversionsPerSecond) {
    TMainWindow& w = app_.mainWindow();
    testing::FilesOf(w).modified = false;  // no question about the last run's points
    RunFigures f;
    host_.turnTime = {};
    host_.turns = 0;
    host_.onTurn = [&](int turn) {
      if (turn == 40) f.lockedKb = static_cast<double>(StatusKilobytes("VmLck"));
    };
    f.rssBeforeMb = static_cast<double>(StatusKilobytes("VmRSS")) / 1024;
    probe_.Record();
    w.OnCommand(cmd::kRun);
    probe_.StopRecording();
    f.rssAfterMb = static_cast<double>(StatusKilobytes("VmRSS")) / 1024;
    f.lockedAfterKb = static_cast<double>(StatusKilobytes("VmLck"));
    host_.onTurn = nullptr;

    const Extended p = testing::CurrentOf(w).record.period.Value();
    const std::vector<double>& starts = probe_.pointStarts();
    std::vector<double> lateness;
    lateness.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const double due =
          i == 0 ? 0.0 : static_cast<double>(Real48::FromValueSaturating(static_cast<Extended>(i - 1) * p).Value());
      lateness.push_back((starts[i] - due) * 1e6);
      if (lateness.back() > f.lateMaxUs) {
        f.lateMaxUs = lateness.back();
        f.worstPoint = static_cast<double>(i);
      }
    }
    const double periodUs = Period() * 1e6;
    std::sort(lateness.begin(), lateness.end());
    f.lateMedianUs = Percentile(lateness, 0.5);
    f.lateP99Pct = Percentile(lateness, 0.99) / periodUs * 100;
    f.lateMaxPct = f.lateMaxUs / periodUs * 100;
    const double elapsed = testing::StateOf(w).run.lastElapsedTime
                               ? static_cast<double>(testing::StateOf(w).run.lastElapsedTime->Value())
                               : 0.0;
    f.windowPct = elapsed > 0 ? std::chrono::duration<double>(host_.turnTime).count() / elapsed * 100 : 0;
    conversionsPerSecond = elapsed > 0 ? static_cast<double>(probe_.conversions()) / elapsed : 0;
    return f;
  }

  // The bare loop's conversions per second over the run's nominal length,
  // paced as the run is, and the greatest lateness of its points (% of the
  // period).
  double BarePerSecond(double& lateMaxPct) {
    const double perSecond = static_cast<double>(probe_.BareConversions(Duration(), Period())) / Duration();
    const std::vector<double>& starts = probe_.bareStarts();
    double latest = 0;
    for (std::size_t i = 0; i < starts.size(); ++i)
      latest = std::max(latest, starts[i] - static_cast<double>(i) * Period());
    lateMaxPct = latest / Period() * 100;
    return perSecond;
  }

 private:
  static std::unique_ptr<SimulatedInstrument> MakeInstrument(const std::filesystem::path& scratch) {
    SimulatedInstrumentOptions options;
    options.clock = ClockKind::Real;
    options.settingsFile = scratch / "simulator.conf";
    options.ownerDirectory = scratch / "owners";
    return MakeSimulatedInstrument(options);
  }

  std::unique_ptr<SimulatedInstrument> instrument_;
  bench::InstrumentProbe probe_;
  QtWindowHost qtHost_;
  bench::TimedWindowHost host_;
  TMeasurementApp app_;
};

// Rounds of one run and one bare loop under the load, the order swapped
// every round; each figure as least / median / greatest over the rounds.
std::vector<RunFigures> Pairs(ProgramUnderTest& program, Load load) {
  std::vector<RunFigures> rounds;
  for (int round = 0; round < Rounds(); ++round) {
    BusyProcess busy(load);
    double perSecond = 0, bare = 0;
    double bareLateMaxPct = 0;
    RunFigures f;
    if (round % 2 == 0) {
      f = program.Run(perSecond);
      bare = program.BarePerSecond(bareLateMaxPct);
    } else {
      bare = program.BarePerSecond(bareLateMaxPct);
      f = program.Run(perSecond);
    }
    f.bareLateMaxPct = bareLateMaxPct;
    f.efficiency = bare > 0 ? perSecond / bare : 0;
    rounds.push_back(f);
  }
  return rounds;
}

template <class Field>
bench::Spread Over(const std::vector<RunFigures>& rounds, Field field) {
  std::vector<double> values;
  for (const RunFigures& f : rounds) values.push_back(f.*field);
  return bench::SpreadOf(std::move(values));
}

void Report(benchmark::State& state, const std::vector<RunFigures>& rounds) {
  const auto put = [&](const char* name, bench::Spread s) {
    state.counters[std::string(name) + "_min"] = s.min;
    state.counters[std::string(name) + "_med"] = s.median;
    state.counters[std::string(name) + "_max"] = s.max;
  };
  put("efficiency", Over(rounds, &RunFigures::efficiency));
  put("window_pct", Over(rounds, &RunFigures::windowPct));
  put("late_p99_pct", Over(rounds, &RunFigures::lateP99Pct));
  put("late_max_pct", Over(rounds, &RunFigures::lateMaxPct));
  state.counters["late_median_us"] = Over(rounds, &RunFigures::lateMedianUs).median;
  state.counters["late_max_us"] = Over(rounds, &RunFigures::lateMaxUs).max;
  const auto worst = std::max_element(rounds.begin(), rounds.end(), [](const RunFigures& a, const RunFigures& b) {
    return a.lateMaxUs < b.lateMaxUs;
  });
  if (worst != rounds.end()) state.counters["worst_point"] = worst->worstPoint;
  state.counters["rss_before_mb"] = Over(rounds, &RunFigures::rssBeforeMb).max;
  state.counters["rss_after_mb"] = Over(rounds, &RunFigures::rssAfterMb).max;
  state.counters["locked_kb"] = Over(rounds, &RunFigures::lockedKb).max;
  state.counters["pairs"] = static_cast<double>(rounds.size());
}

void RunInTheWindow(benchmark::State& state, const char* regime, const char* timeMax, long double period) {
  const auto load = static_cast<Load>(state.range(0));
  const auto scratch =
      std::filesystem::temp_directory_path() / ("galvo-timing-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(scratch);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  {
    ProgramUnderTest program(scratch, timeMax, period);
    std::vector<RunFigures> rounds;
    for (auto _ : state) rounds = Pairs(program, load);
    Report(state, rounds);

    const std::string what =
        std::string(regime) + ", " + LoadName(load) + ", " + std::to_string(rounds.size()) + " pairs: ";
    const bench::Spread efficiency = Over(rounds, &RunFigures::efficiency);
    const bench::Spread window = Over(rounds, &RunFigures::windowPct);
    const bench::Spread lateMax = Over(rounds, &RunFigures::lateMaxPct);
    const bench::Spread lateP99 = Over(rounds, &RunFigures::lateP99Pct);
    const std::string name = "bench_qt_timing";
    const bool fast = period < 0.01L;
    const auto figure = [&](const std::string& about, const bench::Spread& v, const char* format) {
      char text[160];
      const std::string pattern = std::string(format) + " (" + format + " / " + format + " / " + format + ")";
      std::snprintf(text, sizeof text, pattern.c_str(), v.median, v.min, v.median, v.max);
      bench::ReportFigure(name, what + about, text);
    };
    const bool noLoad = load == kNoLoad;
    if (noLoad && fast) {
      bench::ReportGoal(name, what + "maximum lateness, % of the period (median of the runs' maxima)",
                        bench::Bound::Below, 25, lateMax.median, lateMax, "%.2f");
      bench::ReportGoal(name, what + "99th percentile of lateness, % of the period (median)", bench::Bound::Below, 2,
                        lateP99.median, lateP99, "%.2f");
      bench::ReportGoal(name, what + "conversions against the bare loop (median)", bench::Bound::AtLeast, 0.995,
                        efficiency.median, efficiency);
    } else if (noLoad) {
      bench::ReportGoal(name, what + "the window's share of the run, % (median)", bench::Bound::AtMost, 1,
                        window.median, window, "%.2f");
      bench::ReportGoal(name, what + "conversions against the bare loop (median)", bench::Bound::AtLeast, 0.99,
                        efficiency.median, efficiency);
    } else {
      figure("conversions against the bare loop", efficiency, "%.3f");
    }
    if (!noLoad || !fast) {
      figure("99th percentile of lateness, % of the period", lateP99, "%.2f");
      figure("maximum lateness, % of the period", lateMax, "%.1f");
    }
    // What the machine does to a loop that does nothing but sample.
    figure("the bare loop paced the same way: maximum lateness, % of the period",
           Over(rounds, &RunFigures::bareLateMaxPct), "%.1f");
    if (!noLoad || fast) figure("the window's share of the run, %", window, "%.2f");
    if (noLoad) {
      const bench::Spread before = Over(rounds, &RunFigures::rssBeforeMb),
                          after = Over(rounds, &RunFigures::rssAfterMb);
      char text[200];
      std::snprintf(text, sizeof text,
                    "%.2f -> %.2f MB (first run %.2f -> %.2f); %.0f kB locked during a run, %.0f kB after", before.min,
                    after.max, rounds.front().rssBeforeMb, rounds.front().rssAfterMb,
                    Over(rounds, &RunFigures::lockedKb).max, Over(rounds, &RunFigures::lockedAfterKb).max);
      bench::ReportFigure(name, what + "resident size before the first run -> after the last", text);
    }
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(scratch);
}

// Four earlier runs of 16001 points each across the whole graph, as
// "Compare with..." shows them.
void AddFourReferenceCurves(TMainWindow& w) {
  const Extended tMax = testing::CurrentOf(w).timeScale.maximum.Value();
  for (int k = 0; k < 4; ++k) {
    std::vector<TDataPoint> run;
    run.reserve(16001);
    for (int i = 0; i <= 16000; ++i) {
      const Extended t = tMax * i / 16000;
      const Extended u = 0.8L * std::sin(static_cast<double>(i) / 700 + k) * (1 - 0.2L * k);
      run.push_back({Real48::FromValueSaturating(t), Real48::FromValueSaturating(u)});
    }
    testing::StateOf(w).references.Add("run" + std::to_string(k) + ".gvt", std::move(run),
                                       GraphStyleOf(testing::StateOf(w).settings));
  }
}

// The live curve of a medium run (1001 points at 10 ms, drawn as they come)
// with four reference curves under it and without, in turns, in one window:
// how long each point's work and the window's turns hold the sampling up
// (lateness of every point, median and 99th percentile) and the window's
// share of the run. The goal: with them, the median lateness and the window's
// time within 5 % of without.
void BM_LiveCurveOverReferenceCurves(benchmark::State& state) {
  const auto scratch =
      std::filesystem::temp_directory_path() / ("galvo-timing-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(scratch);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  {
    SimulatedInstrumentOptions options;
    options.clock = ClockKind::Real;
    options.settingsFile = scratch / "simulator.conf";
    options.ownerDirectory = scratch / "owners";
    auto instrument = MakeSimulatedInstrument(options);
    bench::InstrumentProbe probe(*instrument);
    QtWindowHost qtHost;
    bench::TimedWindowHost host(qtHost);
    TMeasurementApp app(host, probe.Parts());
    qtHost.Show();
    app.Start();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    TMainWindow& w = app.mainWindow();
    testing::CurrentOf(w).record.timeMax.Set("10 s");
    testing::CurrentOf(w).record.period = *Real48::FromValue(0.01L);
    testing::CurrentOf(w).DeriveValues();
    const Extended p = testing::CurrentOf(w).record.period.Value();

    std::vector<double> lateness[2];
    double turnSeconds[2] = {0, 0}, runSeconds[2] = {0, 0};
    bool withFirst = false;
    for (auto _ : state) {
      for (int turn = 0; turn < 2; ++turn) {
        const int with = (turn == 0) == withFirst ? 1 : 0;
        testing::StateOf(w).references.Clear();
        if (with) AddFourReferenceCurves(w);
        testing::FilesOf(w).modified = false;
        host.turnTime = {};
        probe.Record();
        w.OnCommand(cmd::kRun);
        probe.StopRecording();
        const std::vector<double>& starts = probe.pointStarts();
        for (std::size_t i = 1; i < starts.size(); ++i) {
          const double due = static_cast<double>(Real48::FromValueSaturating((i - 1) * p).Value());
          lateness[with].push_back((starts[i] - due) * 1e6);
        }
        turnSeconds[with] += std::chrono::duration<double>(host.turnTime).count();
        runSeconds[with] += testing::StateOf(w).run.lastElapsedTime
                                ? static_cast<double>(testing::StateOf(w).run.lastElapsedTime->Value())
                                : 0.0;
      }
      withFirst = !withFirst;
    }
    for (auto& l : lateness) std::sort(l.begin(), l.end());
    const double medianWithout = Percentile(lateness[0], 0.5), medianWith = Percentile(lateness[1], 0.5);
    const double windowWithout = turnSeconds[0] / runSeconds[0], windowWith = turnSeconds[1] / runSeconds[1];
    state.counters["late_median_us_without"] = medianWithout;
    state.counters["late_median_us_with"] = medianWith;
    state.counters["late_p99_us_without"] = Percentile(lateness[0], 0.99);
    state.counters["late_p99_us_with"] = Percentile(lateness[1], 0.99);
    state.counters["window_pct_without"] = windowWithout * 100;
    state.counters["window_pct_with"] = windowWith * 100;
    state.counters["median_with_over_without"] = medianWith / medianWithout;
    state.counters["window_with_over_without"] = windowWith / windowWithout;
    const bool met = medianWith <= medianWithout * 1.05 && windowWith <= windowWithout * 1.05;
    state.SetLabel(std::string("goal: with four reference curves within 5 % of without: ") + (met ? "met" : "short"));
    testing::StateOf(w).references.Clear();
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(scratch);
}

BENCHMARK(BM_LiveCurveOverReferenceCurves)->Iterations(6)->Unit(benchmark::kSecond)->UseRealTime();

// 16001 points at 1 ms; 1001 points at 10 ms, drawn as they come.
void BM_FastRegime1ms(benchmark::State& state) { RunInTheWindow(state, "fast 1 ms", "16 s", 0.001L); }
void BM_MediumRegime10ms(benchmark::State& state) { RunInTheWindow(state, "medium 10 ms", "10 s", 0.01L); }

BENCHMARK(BM_FastRegime1ms)
    ->ArgName("load")
    ->Arg(kNoLoad)
    ->Arg(kBusyElsewhere)
    ->Arg(kBusySameProcessor)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_MediumRegime10ms)
    ->ArgName("load")
    ->Arg(kNoLoad)
    ->Arg(kBusyElsewhere)
    ->Arg(kBusySameProcessor)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) { return galvo::bench::RunQtBenchmarks(argc, argv); }
