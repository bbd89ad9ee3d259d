// The run journal on the whole program: every regime leaves the run's
// record and points in it, point by point; saving or knowingly discarding the points removes it;
// a journal that cannot be written is told once after the run, which
// completes as always.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "SimAppFixture.h"
#include "data/ExperimentFile.h"
#include "data/JournalFile.h"
#include "files/RunJournal.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "support/MouseScript.h"
#include "support/ScratchDirectory.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

namespace fs = std::filesystem;

// Runs measurements on the simulated instrument through the whole program and compares the journal
// file on disk with the points in the window. A test sets axis and period, sends Run, then looks
// in journalDirectory for the file, calls Sync and decodes its bytes. The directory has to be
// chosen before StartApp, which is why tests that move or remove the journal's place start the
// program again. The remaining tests follow the file's life afterwards: which commands remove it,
// what a correction or a new run does to it, and what the user is told when there can be none.
class JournalRunTest : public SimAppTest {
 protected:
  void SetUp() override {
    journalDirectory = directory.path() / "state" / "galvotrace";
    StartApp();
    StateOf(window()).wallClock = [] { return TCivilTime{1996, 5, 7, 9, 5, 3}; };
  }
  std::vector<fs::path> Journals() const {
    std::vector<fs::path> found;
    // With the error code, a directory that does not exist yet gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(journalDirectory, ec)) found.push_back(e.path());
    return found;
  }
  void ShortRun() {
    // 1 s in steps of 0.1 s: last index 10, so 11 points counting the one at time 0.
    SetAxisAndPeriod("1 s", 0.1L);
    host->SendCommand(cmd::kRun);
    ASSERT_EQ(PointsOf(window()).size(), 11u);
    ASSERT_EQ(Journals().size(), 1u);
  }
  // Both sides have to agree: no file on disk, and the window's journal no longer names one.
  bool JournalGone() { return Journals().empty() && JournalOf(window()).file().empty(); }
};

TEST_F(JournalRunTest, EveryRegimeLeavesTheRunsRecordAndPointsInTheJournal) {
  struct Case {
    const char* timeMax;
    long double period;
    std::size_t points;
  };
  // One period for each regime: 100 ms is still Slow, 10 ms still Medium, 1 ms Fast. The counts
  // are the rounded quotient plus one, as in 2 / 0.1 + 1 = 21.
  const Case cases[] = {{"2 s", 0.1L, 21}, {"1 s", 0.01L, 101}, {"0.1 s", 0.001L, 101}};
  for (const Case& c : cases) {
    SetAxisAndPeriod(c.timeMax, c.period);
    host->AnswerNextMessageBox(mb::kIdNo);  // the earlier run's points are not saved
    std::vector<std::size_t> keptDuring, listDuring;
    // At each turn the window gets during the run, notes how many points the journal has kept and
    // how many the list holds, so a journal written only at the end would be noticed.
    host->OnProcessEvents([&](int) {
      keptDuring.push_back(JournalOf(window()).keptPoints());
      listDuring.push_back(PointsOf(window()).size());
      return false;
    });
    host->SendCommand(cmd::kRun);
    // The hook refers to vectors local to this pass of the loop, so it is taken off before they
    // go.
    host->OnProcessEvents(nullptr);
    ASSERT_EQ(PointsOf(window()).size(), c.points) << c.timeMax;

    // The last observation is not compared. Writing k + 1 < size() instead of k < size() - 1 keeps
    // the unsigned size from wrapping around when there were no observations.
    for (std::size_t k = 0; k < keptDuring.size() && k + 1 < keptDuring.size(); ++k)
      EXPECT_EQ(keptDuring[k], listDuring[k]) << c.timeMax << " call " << k;

    ASSERT_EQ(Journals().size(), 1u) << "one journal per program";
    JournalOf(window()).Sync();
    const TJournalDecode d = DecodeJournal(test::ReadBytes(Journals()[0]));
    ASSERT_TRUE(d.ok) << d.problem;
    EXPECT_EQ(d.writer, ThisProcess());
    EXPECT_EQ(d.record, CurrentOf(window()).record) << "the record as stamped at the start";
    // Comes from the fixed clock of SetUp: the hour without a leading zero, minutes and seconds
    // with two digits.
    EXPECT_EQ(d.record.description[1].Get(), "9:05:03");
    ASSERT_EQ(d.points.size(), c.points);
    for (std::size_t i = 0; i < c.points; ++i) {
      ASSERT_EQ(d.points[i].time, PointsOf(window())[i].time) << i;
      ASSERT_EQ(d.points[i].potential, PointsOf(window())[i].potential) << i;
    }
    EXPECT_FALSE(d.damagedTail);
  }
}

TEST_F(JournalRunTest, SavingOrDiscardingThePointsRemovesTheJournalAndNothingElseDoes) {
  // A valid data file with a single point, for the case that answers No and then really opens
  // something.
  const fs::path other = directory.path() / "other.gvt";
  {
    TDataPointList one;
    one.Append({Real48{}, Real48{}});
    ASSERT_TRUE(SaveExperiment(other, one, TMeasurementRecord::Default()).ok());
  }
  struct Case {
    const char* what;
    std::function<void()> act;
    bool removed;
  };
  // The lambdas reach `host` through the fixture when they are called, so they act on the window
  // of the latest StartApp although the table is built before it. The number given to
  // AnswerSaveFile is 1 for a data file and 2 for a text export; only the former counts as saving
  // the points.
  const Case cases[] = {
      {"Save as a data file",
       [&] {
         host->CommonDialogsScript().AnswerSaveFile((directory.path() / "run.gvt").string(), 1);
         host->SendCommand(cmd::kSaveAs);
       },
       true},
      {"Save, answering the data question with Yes",
       [&] {
         host->AnswerNextMessageBox(mb::kIdYes);
         host->CommonDialogsScript().AnswerSaveFile((directory.path() / "yes.gvt").string(), 1);
         host->SendCommand(cmd::kNew);
       },
       true},
      {"a text export",
       [&] {
         host->CommonDialogsScript().AnswerSaveFile((directory.path() / "run.txt").string(), 2);
         host->SendCommand(cmd::kSaveAs);
       },
       false},
      {"New, answered No", [&] { host->AnswerNextMessageBox(mb::kIdNo), host->SendCommand(cmd::kNew); }, true},
      {"New, answered Cancel", [&] { host->AnswerNextMessageBox(mb::kIdCancel), host->SendCommand(cmd::kNew); }, false},
      {"Open, answered No",
       [&] {
         host->AnswerNextMessageBox(mb::kIdNo);
         host->CommonDialogsScript().AnswerOpenFile(other.string());
         host->SendCommand(cmd::kOpen);
       },
       true},
      {"Open, answered No and the dialog cancelled",
       [&] {
         // No alone does not discard anything: with the dialog cancelled the points stay in the
         // window, and so must their journal.
         host->AnswerNextMessageBox(mb::kIdNo);
         host->CommonDialogsScript().CancelNextOpenFile();
         host->SendCommand(cmd::kOpen);
       },
       false},
      {"Exit, answered No", [&] { host->AnswerNextMessageBox(mb::kIdNo), host->SendCommand(cmd::kExit); }, true},
      {"Exit, answered Cancel", [&] { host->AnswerNextMessageBox(mb::kIdCancel), host->SendCommand(cmd::kExit); },
       false},
      {"the close box, answered No", [&] { host->AnswerNextMessageBox(mb::kIdNo), host->Close(); }, true},
  };
  for (const Case& c : cases) {
    StartApp();  // a fresh window each time (Exit ends one)
    ShortRun();
    const fs::path journal = Journals()[0];
    c.act();
    // An answer left over would mean that the expected question never came up.
    EXPECT_EQ(host->PendingMessageBoxAnswers(), 0u) << c.what;
    if (c.removed) {
      EXPECT_TRUE(JournalGone()) << c.what;
    } else {
      // Comparing the whole list demands the very same file and no second one beside it.
      EXPECT_EQ(Journals(), std::vector<fs::path>{journal}) << c.what;
      EXPECT_EQ(JournalOf(window()).file(), journal) << c.what;
    }
    // Passed over only when the journal is already removed and the window destroyed as well.
    if (!c.removed || !host->IsDestroyed()) {
      // Tidy for the next case: no leftover of this one.
      JournalOf(window()).Discard();
    }
  }
}

// A Shift press moves the marked point: the journal keeps the corrected
// potential; once the points are saved, a correction begins a journal again.
TEST_F(JournalRunTest, ACorrectedPointReachesTheJournal) {
  ShortRun();
  const TRect& r = StateOf(window()).graph.GraphRect();
  const int x = StateOf(window()).graph.X(PointsOf(window())[5].time.Value());
  // The plain press at mid-height marks the point at this x; the second press, with Shift, moves
  // its potential to y. Point 5 of 11 lies at 0.5 s, the middle of the axis.
  auto correctAt = [&](int y) {
    ASSERT_TRUE(LeftPress(*host, x, (r.top + r.bottom) / 2));
    ASSERT_EQ(StateOf(window()).marks.firstIndex, 5);
    ASSERT_TRUE(LeftPress(*host, x, y, true));
  };
  auto journalPoints = [&] {
    JournalOf(window()).Sync();
    return DecodeJournal(test::ReadBytes(JournalOf(window()).file())).points;
  };
  const Real48 before = PointsOf(window())[5].potential;
  correctAt(r.top + 10);
  ASSERT_NE(PointsOf(window())[5].potential, before);
  std::vector<TDataPoint> kept = journalPoints();
  ASSERT_EQ(kept.size(), 11u);
  EXPECT_EQ(kept[5].potential, PointsOf(window())[5].potential);
  EXPECT_EQ(kept[4].potential, PointsOf(window())[4].potential);

  host->CommonDialogsScript().AnswerSaveFile((directory.path() / "run.gvt").string(), 1);
  host->SendCommand(cmd::kSaveAs);
  ASSERT_TRUE(JournalGone());
  // The opposite edge of the graph from the first correction, so the potential changes again.
  correctAt(r.bottom - 10);
  ASSERT_EQ(Journals().size(), 1u) << "the corrected points differ from the file";
  kept = journalPoints();
  // The new journal has to hold the complete run, not just the point that was corrected.
  ASSERT_EQ(kept.size(), 11u);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].time, PointsOf(window())[i].time) << i;
    EXPECT_EQ(kept[i].potential, PointsOf(window())[i].potential) << i;
  }
}

TEST_F(JournalRunTest, ANewRunReplacesTheJournalOfTheLastOne) {
  ShortRun();
  const fs::path first = Journals()[0];
  host->AnswerNextMessageBox(mb::kIdNo);
  host->SendCommand(cmd::kRun);
  ASSERT_EQ(Journals().size(), 1u);
  // The window's clock is fixed, so both runs are stamped with the same time, and their files must
  // still have different names.
  EXPECT_NE(Journals()[0], first);
  EXPECT_FALSE(fs::exists(first));
}

TEST_F(JournalRunTest, AJournalThatCannotBeWrittenIsToldOnceAfterTheRunWhichCompletes) {
  struct Case {
    const char* what;
    // Returns false when the obstacle has no effect for this user; the case is then skipped.
    std::function<bool(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"a file where the state directory belongs",
       [](const fs::path& d) {
         // The parent has to exist so that a one-byte file can take the name the directory would
         // need.
         fs::create_directories(d.parent_path());
         test::WriteBytes(d, {0});
         return true;
       }},
      {"a read-only state directory",
       [](const fs::path& d) {
         fs::create_directories(d);
         ::chmod(d.c_str(), 0500);
         return ::access(d.c_str(), W_OK) != 0;  // the superuser writes anyway
       }},
  };
  for (const Case& c : cases) {
    test::ScratchDirectory place;
    journalDirectory = place.path() / "galvotrace";
    if (!c.spoil(journalDirectory)) continue;
    StartApp();
    SetAxisAndPeriod("2 s", 0.1L);
    // Keeps the largest number of boxes seen at any turn of the run, so a message shown in the
    // middle of sampling is caught even though the final count would be the same.
    std::size_t boxesDuringRun = 0;
    host->OnProcessEvents([&](int) {
      boxesDuringRun = std::max(boxesDuringRun, host->MessageBoxes().size());
      return false;
    });
    host->SendCommand(cmd::kRun);
    host->OnProcessEvents(nullptr);
    EXPECT_EQ(PointsOf(window()).size(), 21u) << c.what;
    EXPECT_EQ(boxesDuringRun, 0u) << c.what;
    ASSERT_EQ(host->MessageBoxes().size(), 1u) << c.what;
    EXPECT_EQ(host->MessageBoxes()[0].caption, "Galvotrace");
    // rfind from position 0 matches only at the start, so this tests how the text begins.
    EXPECT_EQ(host->MessageBoxes()[0].text.rfind("The measured points are only in memory", 0), 0u)
        << host->MessageBoxes()[0].text;
    EXPECT_NE(host->MessageBoxes()[0].text.find(journalDirectory.string()), std::string::npos) << c.what;
    EXPECT_TRUE(FilesOf(window()).modified);
    EXPECT_TRUE(InstrumentFree());
    ::chmod(journalDirectory.c_str(), 0700);
  }
}

// Neither XDG_STATE_HOME nor HOME: no place for a journal, and the user is
// told so after the first run, as for a full disk, and not after every run.
TEST_F(JournalRunTest, WithoutAPlaceForTheJournalTheUserIsToldOnce) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  // Copies are taken because changing the environment may invalidate the pointers from getenv.
  // Afterwards the pointers serve only to tell a variable that was unset from one that was empty,
  // so an unset one stays unset.
  const std::string keptState = state ? state : "", keptHome = home ? home : "";
  ::unsetenv("XDG_STATE_HOME");
  ::unsetenv("HOME");
  // The place is worked out while both variables are missing; they are restored right away, before
  // the program starts, so only journalPlace carries the effect.
  journalPlace = DefaultJournalPlace();
  state ? ::setenv("XDG_STATE_HOME", keptState.c_str(), 1) : 0;
  home ? ::setenv("HOME", keptHome.c_str(), 1) : 0;
  StartApp();
  EXPECT_TRUE(host->MessageBoxes().empty()) << "nothing to say before a run";

  SetAxisAndPeriod("1 s", 0.1L);
  host->SendCommand(cmd::kRun);
  EXPECT_EQ(PointsOf(window()).size(), 11u);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string told = host->MessageBoxes()[0].text;
  EXPECT_EQ(told.rfind("The measured points are only in memory", 0), 0u) << told;
  EXPECT_NE(told.find("neither XDG_STATE_HOME nor HOME"), std::string::npos) << told;
  EXPECT_TRUE(JournalOf(window()).file().empty());

  host->AnswerNextMessageBox(mb::kIdNo);  // the points of the first run are not saved
  host->SendCommand(cmd::kRun);
  EXPECT_EQ(PointsOf(window()).size(), 11u);
  // One box from the first run and one question before the second; a repeated journal message
  // would make three.
  EXPECT_EQ(host->MessageBoxes().size(), 2u) << "only the unsaved-data question; the journal was told already";
}

}  // namespace
}  // namespace galvo::testing
