// A long session in one process: 200 runs of the default method (1 uA for
// 100 s, 10 ms period: 10001 points each), one after the other, on the
// headless window with the simulated instrument on its virtual clock. After
// each run the resident size and the open file descriptors are taken, and
// each run is timed (wall clock and the process's processor time, which a
// busy machine disturbs less); the first and the last run are set side by
// side, so a leak or a slowdown that grows with the runs shows as a ratio
// above 1. The second run is shown too: what the first run leaves set up
// (the question about unsaved points first appears there) is no growth.
//
//   bench_soak [runs] [conversion seconds]
//
// With the default conversion of 1 ms a point takes ten conversions; 1e-5
// gives the real converter's 1000 per point.

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "support/StateAccess.h"

namespace galvo {
namespace {

// A private directory the program starts in: its settings, the simulator's
// settings file and the owner names live there.
class SoakDir {
 public:
  SoakDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "galvo-soak-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~SoakDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  SoakDir(const SoakDir&) = delete;
  SoakDir& operator=(const SoakDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Resident set size in KiB, as the system counts it.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

int OpenDescriptors() {
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n - 1;  // the directory's own descriptor while it is listed
}

double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Sample {
  double seconds = 0;
  double processorSeconds = 0;
  long residentKiB = 0;
  int descriptors = 0;
  std::size_t points = 0;
};

double Ratio(double last, double first) { return first > 0 ? last / first : 0.0; }

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) {
  using namespace galvo;
  const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  const double conversion = argc > 2 ? std::atof(argv[2]) : 1e-3;
  if (runs < 2 || conversion <= 0) {
    std::fprintf(stderr, "usage: %s [runs >= 2] [conversion seconds]\n", argv[0]);
    return 2;
  }

  SoakDir dir;
  std::ofstream(dir.path() / "simulator.conf") << "";  // the defaults: the cell, noise and range errors
  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.conversionSeconds = conversion;
  options.settingsFile = dir.path() / "simulator.conf";
  options.ownerDirectory = dir.path() / "owners";
  auto sim = MakeSimulatedInstrument(options);
  HeadlessWindowHost host(1000, 700);
  TMeasurementApp app(host, sim->Parts());
  host.Show();
  app.Start();
  host.PumpPaint();

  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    // The points of the run before are not saved: the question is answered No.
    if (i > 0) host.AnswerNextMessageBox(mb::kIdNo);
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessorSeconds();
    host.SendCommand(201);
    host.PumpPaint();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    samples.push_back({took.count(), ProcessorSeconds() - processorStart, ResidentKiB(), OpenDescriptors(),
                       testing::PointsOf(app.mainWindow()).size()});
  }

  // The means of the first and of the last ten runs beside the single runs:
  // a single run's time is noisy on a shared machine.
  const std::size_t k = std::min<std::size_t>(10, samples.size() / 2);
  auto mean = [&](std::size_t from, double Sample::*field) {
    double sum = 0;
    for (std::size_t i = from; i < from + k; ++i) sum += samples[i].*field;
    return sum / static_cast<double>(k);
  };
  const Sample& first = samples[0];
  const Sample& second = samples[1];
  const Sample& last = samples.back();
  std::printf("%d runs of the default method, %zu points each, %g us per conversion (virtual clock)\n", runs,
              last.points, conversion * 1e6);
  std::printf("%-34s %10s %10s %10s %8s\n", "", "first run", "second", "last run", "last/first");
  auto row = [](const char* what, double a, double b, double c) {
    std::printf("%-34s %10.1f %10.1f %10.1f %8.3f\n", what, a, b, c, Ratio(c, a));
  };
  row("resident size (KiB)", static_cast<double>(first.residentKiB), static_cast<double>(second.residentKiB),
      static_cast<double>(last.residentKiB));
  row("open file descriptors", first.descriptors, second.descriptors, last.descriptors);
  row("time per run (ms)", first.seconds * 1e3, second.seconds * 1e3, last.seconds * 1e3);
  row("processor time per run (ms)", first.processorSeconds * 1e3, second.processorSeconds * 1e3,
      last.processorSeconds * 1e3);
  const std::size_t tail = samples.size() - k;
  std::printf("%-34s %10.1f %10s %10.1f %8.3f\n", "time, mean of 10 runs (ms)", mean(0, &Sample::seconds) * 1e3, "",
              mean(tail, &Sample::seconds) * 1e3, Ratio(mean(tail, &Sample::seconds), mean(0, &Sample::seconds)));
  std::printf("%-34s %10.1f %10s %10.1f %8.3f\n", "processor time, mean of 10 (ms)",
              mean(0, &Sample::processorSeconds) * 1e3, "", mean(tail, &Sample::processorSeconds) * 1e3,
              Ratio(mean(tail, &Sample::processorSeconds), mean(0, &Sample::processorSeconds)));
  return 0;
}
