// Runs in the real window as a user makes them: the program with its Qt
// host (offscreen by default; under an X server with QT_QPA_PLATFORM=xcb,
// e.g. through xvfb-run), the simulated instrument on its real clock, the
// live curve drawn. Reports, each measured within the one run:
//
//   lateness of every point: how long after its sampling was due (the time
//     of the point before it; 0 for the first) the point's first conversion
//     started, as median, 99th percentile and maximum, in microseconds and
//     in % of the period. It grows with every delay between points (the
//     per-point work, a window turn, the machine running something else)
//     and is the figure that shows a run falling behind.
//   keepalive_pct: the run's time spent keeping the window alive, which is
//     the share of conversions the window costs.
//   efficiency: the run's conversions against a bare loop of the same
//     driver calls in the same process over the same time.
//   rss_before_mb, rss_after_mb: the resident size around the run;
//     locked_kb: locked memory in the middle of the run.
//
// Under three loads: none, a second busy process anywhere, and one sharing
// the sampling thread's processor. Asserts nothing.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "RunProbe.h"
#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtWindowHost.h"
#include "resources/CommandIds.h"
#include "QtBenchMain.h"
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

double Percentile(std::vector<double> sorted, double q) {
  if (sorted.empty()) return 0;
  const auto at = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

void RunInTheWindow(benchmark::State& state, const char* timeMax, long double period) {
  const auto load = static_cast<Load>(state.range(0));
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
    bench::InstrumentProbe probe(*instrument);
    QtWindowHost qtHost;
    bench::TimedWindowHost host(qtHost);
    TMeasurementApp app(host, probe.Parts());
    qtHost.Show();
    app.Start();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    TMainWindow& w = app.mainWindow();
    testing::CurrentOf(w).record.timeMax.Set(timeMax);
    testing::CurrentOf(w).record.period = *Real48::FromValue(period);
    testing::CurrentOf(w).DeriveValues();
    const double p = static_cast<double>(testing::CurrentOf(w).record.period.Value());

    std::vector<double> lateness;
    double conversions = 0, bare = 0, runSeconds = 0, turnSeconds = 0;
    double rssBefore = 0, rssAfter = 0, locked = 0, points = 0;
    for (auto _ : state) {
      BusyProcess busy(load);
      testing::FilesOf(w).modified = false;  // no question about the last run's points
      host.turnTime = {};
      host.turns = 0;
      host.onTurn = [&](int turn) {
        if (turn == 40) locked = static_cast<double>(StatusKilobytes("VmLck"));
      };
      rssBefore = static_cast<double>(StatusKilobytes("VmRSS")) / 1024;
      probe.Record();
      w.OnCommand(cmd::kRun);
      probe.StopRecording();
      rssAfter = static_cast<double>(StatusKilobytes("VmRSS")) / 1024;
      host.onTurn = nullptr;

      const std::vector<double>& starts = probe.pointStarts();
      for (std::size_t i = 0; i < starts.size(); ++i) {
        const double due = i == 0 ? 0.0 : static_cast<double>(Real48::FromValueSaturating((i - 1) * static_cast<Extended>(testing::CurrentOf(w).record.period.Value())).Value());
        lateness.push_back((starts[i] - due) * 1e6);
      }
      const double elapsed = testing::StateOf(w).run.lastElapsedTime ? static_cast<double>(testing::StateOf(w).run.lastElapsedTime->Value()) : 0.0;
      conversions += static_cast<double>(probe.conversions());
      runSeconds += elapsed;
      turnSeconds += std::chrono::duration<double>(host.turnTime).count();
      points = static_cast<double>(testing::PointsOf(w).size());
      bare += static_cast<double>(probe.BareConversions(elapsed));
    }
    std::sort(lateness.begin(), lateness.end());
    const double periodUs = p * 1e6;
    state.counters["points"] = points;
    state.counters["late_median_us"] = Percentile(lateness, 0.5);
    state.counters["late_p99_us"] = Percentile(lateness, 0.99);
    state.counters["late_max_us"] = lateness.empty() ? 0 : lateness.back();
    state.counters["late_p99_pct"] = Percentile(lateness, 0.99) / periodUs * 100;
    state.counters["late_max_pct"] = (lateness.empty() ? 0 : lateness.back()) / periodUs * 100;
    state.counters["keepalive_pct"] = runSeconds > 0 ? turnSeconds / runSeconds * 100 : 0;
    state.counters["efficiency"] = bare > 0 ? conversions / bare : 0;
    state.counters["rss_before_mb"] = rssBefore;
    state.counters["rss_after_mb"] = rssAfter;
    state.counters["locked_kb"] = locked;
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(scratch);
}

// 16001 points at 1 ms; 1001 points at 10 ms, drawn as they come.
void BM_FastRegime1ms(benchmark::State& state) { RunInTheWindow(state, "16 s", 0.001L); }
void BM_MediumRegime10ms(benchmark::State& state) { RunInTheWindow(state, "10 s", 0.01L); }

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
