// A long session in the real window: cycles of a run and "Save as" through
// the program's file dialog (Qt's own dialog, answered with a name typed into
// it), after as many cycles of a run and a Save to the name the file already
// has (no dialog), in one process, on the simulated instrument's virtual
// clock.
// The resident size is taken after every cycle; what a cycle adds once the
// first cycles have set everything up (the means of the last ten cycles
// against the ten after the first ten, per cycle) is the figure. A dialog
// that leaves something behind each time shows as growth with dialogs that
// the cycles without them do not have.
//
//   bench_qt_soak [cycles]
//
// Goal: with dialogs, no more growth per cycle than without them plus 1 KiB,
// printed as a row of the benchmarks' table (its spread: the same figure
// over successive blocks of 20 cycles).

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Goals.h"
#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtWindowHost.h"
#include "resources/CommandIds.h"
#include "support/StateAccess.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;

class SoakDir {
 public:
  SoakDir() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "galvo-qt-soak-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    fs::current_path(path_);
  }
  ~SoakDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
  }
  SoakDir(const SoakDir&) = delete;
  SoakDir& operator=(const SoakDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path previous_;
  fs::path path_;
};

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Answers the next file dialog with `file`, as a user types it and presses
// OK, once the dialog has shown the directory for a while (its model fills
// from a thread of its own).
void AnswerFileDialog(const fs::path& file) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(1);
  auto shown = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, file, shown] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || ++*shown < 150) return;
    timer->stop();
    timer->deleteLater();
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(QString::fromStdString(file.string()));
    static_cast<QDialog*>(dialog)->accept();
  });
  timer->start();
}

// Growth per cycle, KiB: the mean of the last ten cycles against the mean of
// the ten after the first ten.
double GrowthPerCycle(const std::vector<long>& rss) {
  const std::size_t k = 10, n = rss.size();
  double early = 0, late = 0;
  for (std::size_t i = k; i < 2 * k; ++i) early += static_cast<double>(rss[i]);
  for (std::size_t i = n - k; i < n; ++i) late += static_cast<double>(rss[i]);
  return (late - early) / static_cast<double>(k) / static_cast<double>(n - 2 * k);
}

// The growth per cycle between successive blocks of 20 cycles (from the
// second block on), with the dialog less without.
std::vector<double> BlockGrowths(const std::vector<long>& with, const std::vector<long>& without) {
  constexpr std::size_t kBlock = 20;
  const auto mean = [](const std::vector<long>& rss, std::size_t block) {
    double sum = 0;
    for (std::size_t i = block * kBlock; i < (block + 1) * kBlock; ++i) sum += static_cast<double>(rss[i]);
    return sum / kBlock;
  };
  std::vector<double> growths;
  for (std::size_t b = 2; (b + 1) * kBlock <= with.size(); ++b)
    growths.push_back(((mean(with, b) - mean(with, b - 1)) - (mean(without, b) - mean(without, b - 1))) / kBlock);
  return growths;
}

}  // namespace
}  // namespace galvo

int main(int argc, char** argv) {
  using namespace galvo;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 200;
  if (cycles < 40) {
    std::fprintf(stderr, "usage: %s [cycles >= 40]\n", argv[0]);
    return 2;
  }

  SoakDir dir;
  std::ofstream(dir.path() / "simulator.conf") << "";
  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.settingsFile = dir.path() / "simulator.conf";
  options.ownerDirectory = dir.path() / "owners";
  auto sim = MakeSimulatedInstrument(options);
  QtWindowHost host;
  TMeasurementApp app(host, sim->Parts());
  host.Show();
  app.Start();
  TMainWindow& w = app.mainWindow();
  testing::CurrentOf(w).record.timeMax.Set("1 s");
  testing::CurrentOf(w).record.period = *Real48::FromValue(0.01L);
  testing::CurrentOf(w).DeriveValues();

  std::vector<long> withDialogs, withoutDialogs;
  const fs::path file = dir.path() / "soak.gvt";
  AnswerFileDialog(file);
  w.OnCommand(cmd::kRun);
  w.OnCommand(cmd::kSaveAs);  // the file's name, for the cycles without a dialog
  // First the cycles without, then those with the dialog: the resident size
  // is the whole process's, so taking turns would share out any growth.
  for (int i = 0; i < 2 * cycles; ++i) {
    const bool dialog = i >= cycles;
    w.OnCommand(cmd::kRun);  // the points before were saved: no question
    if (dialog) {
      // The same name each time, the file removed first: the directory the
      // dialog shows stays the same, and nobody asks whether to replace.
      const fs::path named = dir.path() / "named.gvt";
      std::error_code ec;
      fs::remove(named, ec);
      AnswerFileDialog(named);
      w.OnCommand(cmd::kSaveAs);
    } else {
      // A run leaves its points untitled; the file it was saved to before
      // is named again, as after a Save as.
      testing::FilesOf(w).untitled = false;
      w.OnCommand(cmd::kSave);
    }
    QCoreApplication::processEvents();
    if (testing::FilesOf(w).modified) {
      std::fprintf(stderr, "cycle %d: the points were not saved\n", i);
      return 1;
    }
    (dialog ? withDialogs : withoutDialogs).push_back(ResidentKiB());
  }

  const double growthWith = GrowthPerCycle(withDialogs), growthWithout = GrowthPerCycle(withoutDialogs);
  std::printf("%d cycles each of a run (101 points) and Save as through the file dialog, and of a run and Save\n",
              cycles);
  std::printf("%-30s %10s %10s %10s %12s\n", "resident size (KiB)", "first", "cycle 20", "last", "per cycle");
  std::printf("%-30s %10ld %10ld %10ld %12.2f\n", "with the file dialog", withDialogs.front(), withDialogs[19],
              withDialogs.back(), growthWith);
  std::printf("%-30s %10ld %10ld %10ld %12.2f\n", "without a dialog", withoutDialogs.front(), withoutDialogs[19],
              withoutDialogs.back(), growthWithout);
  bench::ReportGoal("bench_qt_soak",
                    std::to_string(cycles) + " cycles each, " + QGuiApplication::platformName().toStdString() +
                        ": growth of the resident size per cycle of a run and Save as through the file dialog, above "
                        "the cycles of a run and Save, KiB",
                    bench::Bound::AtMost, 1.0, growthWith - growthWithout,
                    bench::SpreadOf(BlockGrowths(withDialogs, withoutDialogs)), "%.2f");
  return bench::PrintGoals();
}
