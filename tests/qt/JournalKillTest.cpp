// Nothing measured is lost when the program is killed: a child process runs
// the program as its entry does (the Qt window, the simulated instrument on
// its real clock, the journal in the home directory) and measures; the test
// kills it with SIGKILL, starts the program again in the same home, answers
// Yes, and finds the points the child had measured, byte for byte, in every
// regime; what the kill lost is at most the journal's quarter second. Two
// programs at once keep separate journals and neither offers the other's.

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "QtTestSupport.h"
#include "app/MeasurementApp.h"
#include "data/JournalFile.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "files/RunJournal.h"
#include "host/QtWindowHost.h"
#include "resources/CommandIds.h"
#include "support/ScratchDirectory.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildRunVariable = "GALVO_JOURNAL_CHILD_RUN";

struct TChildRun {
  const char* name;
  const char* timeMax;
  long double period;
};
constexpr TChildRun kChildRuns[] = {
    {"slow", "100 s", 0.1L},
    {"medium", "100 s", 0.01L},
    {"fast", "100 s", 0.001L},  // 16001 points, 16 s
    {"short", "1 s", 0.1L},     // ends, and the program waits with its points unsaved
};

std::string Hex(const Real48& r) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : r.bytes()) s += {digits[b >> 4], digits[b & 15]};
  return s;
}
std::string PointText(const TDataPoint& p) { return Hex(p.time) + Hex(p.potential); }

// The monotonic clock, which the child and the test share (nanoseconds).
long long MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child: the program, run as the entry runs it, printing each new point
// as it appears in the window's list, with the moment it was seen
// ("point <index> <24 hex digits> <monotonic ns>").
TEST(JournalChild, DISABLED_MeasureUntilKilled) {
  const char* which = std::getenv(kChildRunVariable);
  ASSERT_NE(which, nullptr);
  const TChildRun* run = nullptr;
  for (const TChildRun& r : kChildRuns)
    if (std::string_view(r.name) == which) run = &r;
  ASSERT_NE(run, nullptr);

  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Real;
  auto instrument = MakeSimulatedInstrument(options);
  QtWindowHost host;
  TMeasurementApp app(host, instrument->Parts(), DefaultJournalDirectory());
  host.Show();
  app.Start();
  host.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
  TMainWindow& w = app.mainWindow();
  CurrentOf(w).record.timeMax.Set(run->timeMax);
  CurrentOf(w).record.period = *Real48::FromValue(run->period);
  CurrentOf(w).DeriveValues();

  std::size_t printed = 0;
  auto print = [&] {
    for (; printed < PointsOf(w).size(); ++printed)
      std::printf("point %zu %s %lld\n", printed, PointText(PointsOf(w)[printed]).c_str(), MonotonicNanoseconds());
    std::fflush(stdout);
  };
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, print);
  watch.start(20);
  QTest::keyClick(&host.Window(), Qt::Key_R);
  print();
  std::printf("run over\n");
  std::fflush(stdout);
  // Waits, with its points unsaved, until it is killed (or a minute passed).
  QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
}

class JournalKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::path& d : {home, runtime, work}) fs::create_directories(d);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override {
    if (child.state() != QProcess::NotRunning) {
      child.kill();
      child.waitForFinished(5000);
    }
  }

  // Starts the program in a child process in the scratch home.
  void StartChild(const char* run) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    env.remove("XDG_STATE_HOME");
    env.remove("XDG_CONFIG_HOME");
    env.insert(kChildRunVariable, run);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QString::fromStdString(work.string()));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=JournalChild.DISABLED_MeasureUntilKilled"});
    ASSERT_TRUE(child.waitForStarted(10000));
  }

  // Reads the child's output until `done` says so, or fails after a while.
  void ReadChildUntil(const std::function<bool()>& done, int seconds = 40) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the child did not get there";
      ASSERT_NE(child.state(), QProcess::NotRunning) << "the child ended early";
      child.waitForReadyRead(50);
      ReadChildLines();
    }
  }
  void ReadChildLines() {
    while (child.canReadLine()) {
      const std::string line = child.readLine().trimmed().toStdString();
      std::size_t index = 0;
      char text[64] = {};
      long long seen = 0;
      if (std::sscanf(line.c_str(), "point %zu %63s %lld", &index, text, &seen) == 3) {
        printed[index] = text;
        if (index >= lastSeenIndex) {
          lastSeenIndex = index;
          lastSeenAt = seen;
        }
      }
      if (line == "run over") runOver = true;
    }
  }
  void KillChild() {
    killedAt = MonotonicNanoseconds();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    ReadChildLines();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
  }

  std::vector<fs::path> Journals() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(journalDirectory, ec))
      if (e.path().extension() == ".journal") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  // The program again, in this process, on the same home's journal.
  struct TProgram {
    explicit TProgram(const fs::path& journalDirectory, const fs::path& owners) {
      SimulatedInstrumentOptions options;
      options.clock = ClockKind::Real;
      options.settingsFile = owners.parent_path() / "absent-simulator.conf";
      options.ownerDirectory = owners;
      instrument = MakeSimulatedInstrument(options);
      app = std::make_unique<TMeasurementApp>(host, instrument->Parts(), journalDirectory);
      host.Show();
    }
    std::unique_ptr<SimulatedInstrument> instrument;
    QtWindowHost host;
    std::unique_ptr<TMeasurementApp> app;
  };

  // Kills a run of the child in the middle and recovers it.
  void KillAndRecover(const char* run, std::size_t pointsBeforeKill) {
    StartChild(run);
    ReadChildUntil([&] { return printed.size() >= pointsBeforeKill; });
    // Everything measured this long before the kill must come back.
    const std::map<std::size_t, std::string> measuredLongBefore = printed;
    const auto wait = std::chrono::steady_clock::now() + 3 * kJournalSyncInterval;
    while (std::chrono::steady_clock::now() < wait) {
      child.waitForReadyRead(20);
      ReadChildLines();
    }
    ASSERT_FALSE(runOver);
    const qint64 childPid = child.processId();
    KillChild();

    // The journal as the kill left it: the child's, with whole points only.
    ASSERT_EQ(Journals().size(), 1u);
    const fs::path left = Journals()[0];
    const TJournalDecode journal = DecodeJournal(test::ReadBytes(left));
    ASSERT_TRUE(journal.ok) << journal.problem;
    EXPECT_EQ(journal.writer.pid, childPid);
    EXPECT_FALSE(journal.damagedTail);
    const std::size_t n = journal.points.size();
    ASSERT_GE(n, measuredLongBefore.size()) << "points measured before the last sync were lost";
    const Real48 period = journal.record.period;
    // The time from the journal's last point to the kill: from the last point
    // the child showed, its index against the journal's and the time since
    // it was seen (which is no less than since it was measured, so this
    // never counts more than was lost). At most the quarter second of the
    // writer's beat, the point being sampled, and the writer's own wake-up on
    // a busy machine.
    ASSERT_GT(lastSeenAt, 0);
    const double p = static_cast<double>(period.Value());
    const double lost = static_cast<double>(killedAt - lastSeenAt) * 1e-9 +
                        (static_cast<double>(lastSeenIndex) + 1 - static_cast<double>(n)) * p;
    constexpr double kWakeUp = 0.05;
    EXPECT_LE(lost, std::chrono::duration<double>(kJournalSyncInterval).count() + p + kWakeUp)
        << run << ": the kill lost " << lost << " s of points";
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(journal.points[i].time, *Real48::FromValue(static_cast<Extended>(i) * period.Value())) << i;
      if (const auto seen = printed.find(i); seen != printed.end()) {
        ASSERT_EQ(PointText(journal.points[i]), seen->second) << "point " << i << " as the child measured it";
      }
    }

    // The program starts again in the same home; its question is answered Yes.
    TProgram again(journalDirectory, runtime / "galvotrace");
    const std::string question = "A measurement of " + journal.record.description[0].Get() + " " +
                                 journal.record.description[1].Get() + " with " + std::to_string(n) +
                                 " points was not saved. Recover it?";
    std::string asked;
    WhenModalShown([&](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      ASSERT_NE(box, nullptr);
      asked = box->text().toStdString();
      box->button(QMessageBox::Yes)->click();
    });
    again.app->Start();
    EXPECT_EQ(asked, question);

    TMainWindow& w = again.app->mainWindow();
    ASSERT_EQ(PointsOf(w).size(), n);
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(PointsOf(w)[i].time, journal.points[i].time) << i;
      ASSERT_EQ(PointsOf(w)[i].potential, journal.points[i].potential) << i;
    }
    EXPECT_EQ(CurrentOf(w).record, journal.record);
    EXPECT_TRUE(FilesOf(w).modified);
    EXPECT_TRUE(FilesOf(w).untitled);
    EXPECT_FALSE(fs::exists(left));
    ASSERT_EQ(Journals().size(), 1u);
    EXPECT_EQ(Journals()[0], JournalOf(w).file()) << "the recovered points are kept by this program now";
    QCoreApplication::processEvents();
    const QImage shown = again.host.Canvas().grab().toImage();
    shown.save(QString::fromStdString((scratch.path() / (std::string(run) + "-recovered.png")).string()));
  }

  test::ScratchDirectory scratch;
  fs::path home = scratch.path() / "home";
  fs::path runtime = scratch.path() / "run";
  fs::path work = scratch.path() / "work";
  fs::path journalDirectory = home / ".local" / "state" / "galvotrace";
  QProcess child;
  std::map<std::size_t, std::string> printed;
  std::size_t lastSeenIndex = 0;
  long long lastSeenAt = 0;  // when the child showed point lastSeenIndex
  long long killedAt = 0;
  bool runOver = false;
};

TEST_F(JournalKillTest, ASlowRunKilledComesBackAtTheNextStart) { KillAndRecover("slow", 6); }

TEST_F(JournalKillTest, AMediumRunKilledComesBackAtTheNextStart) { KillAndRecover("medium", 60); }

TEST_F(JournalKillTest, AFastRunKilledComesBackAtTheNextStart) { KillAndRecover("fast", 3000); }

TEST_F(JournalKillTest, TwoProgramsKeepSeparateJournalsAndNeitherOffersTheOthers) {
  // Program A measures and keeps its points unsaved.
  StartChild("short");
  ReadChildUntil([&] { return runOver; });
  ASSERT_EQ(printed.size(), 11u);
  ASSERT_EQ(Journals().size(), 1u);
  const fs::path journalOfA = Journals()[0];

  // Program B starts beside it: nothing to offer, since A runs.
  bool askedB = false;
  {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        askedB = true;
        modal->close();
      }
    });
    closer.start(5);
    TProgram b(journalDirectory, runtime / "galvotrace");
    b.app->Start();
    EXPECT_FALSE(askedB) << "B offered A's live journal";
    TMainWindow& w = b.app->mainWindow();
    CurrentOf(w).record.timeMax.Set("0.5 s");
    CurrentOf(w).record.period = *Real48::FromValue(0.1L);
    CurrentOf(w).DeriveValues();
    w.OnCommand(cmd::kRun);
    ASSERT_EQ(PointsOf(w).size(), 6u);
    ASSERT_EQ(Journals().size(), 2u) << "each program its own journal";
    EXPECT_TRUE(fs::exists(journalOfA));
    EXPECT_EQ(DecodeJournal(test::ReadBytes(JournalOf(w).file())).points.size(), 6u);
  }  // B's window goes, its journal stays: this process still runs.

  KillChild();
  // Program C offers A's journal only; No sets it aside.
  std::vector<std::string> asked;
  WhenModalShown([&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr);
    asked.push_back(box->text().toStdString());
    box->button(QMessageBox::No)->click();
    WhenModalShown([](QWidget& where) { where.close(); });  // where it was set aside
  });
  TProgram c(journalDirectory, runtime / "galvotrace");
  c.app->Start();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("with 11 points"), std::string::npos) << asked[0];
  EXPECT_FALSE(fs::exists(journalOfA));
  EXPECT_TRUE(fs::exists(fs::path(journalOfA).replace_extension(".kept")));
  EXPECT_EQ(Journals().size(), 1u) << "B's journal is left alone";
}

}  // namespace
}  // namespace galvo::testing
