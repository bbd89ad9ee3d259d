// The journal writer: a file of its own in a private directory, written by
// its helper thread without being asked, updated for a corrected point,
// removed on discard, left for a later start when the program ends, and a
// problem that stops it told once.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "data/JournalFile.h"
#include "files/RunJournal.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;

// The record each journal below is begun with. Its texts are fixed, so a record decoded from a
// file can be compared with a fresh call's result.
TMeasurementRecord StampedRecord() {
  TMeasurementRecord r = TMeasurementRecord::Default();
  r.description[0].Set("1996.05.07");
  r.description[1].Set("9:05:03");
  return r;
}

// Each index gives its own time and potential, e.g. Point(4) is 0.04 and 0.246, so a lost,
// repeated or shifted point shows up as a mismatch at its index.
TDataPoint Point(std::size_t i) {
  return {*Real48::FromValue(static_cast<Extended>(i) * 0.01L),
          *Real48::FromValue(0.25L - 0.001L * static_cast<Extended>(i))};
}

TJournalDecode ReadJournal(const fs::path& file) { return DecodeJournal(test::ReadBytes(file)); }

// Compares exactly, without a tolerance, since the expected values go through the same Real48
// conversion as the points that were kept. A failing ASSERT here leaves only this helper; the
// calling test runs on.
void ExpectPoints(const TJournalDecode& d, std::size_t n) {
  ASSERT_TRUE(d.ok) << d.problem;
  ASSERT_EQ(d.points.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(d.points[i].time, Point(i).time) << i;
    ASSERT_EQ(d.points[i].potential, Point(i).potential) << i;
  }
  EXPECT_FALSE(d.damagedTail);
}

class RunJournalTest : public ::testing::Test {
 protected:
  test::ScratchDirectory scratch;
  // Neither "state" nor "galvotrace" is created here, so the journal has to make both levels
  // itself. It is built from scratch and must stay declared after it.
  fs::path directory = scratch.path() / "state" / "galvotrace";
};

TEST_F(RunJournalTest, ARunGetsAFileOfItsOwnInAPrivateDirectory) {
  TRunJournal journal(directory);
  // Constructing the journal names no file yet; that happens in Begin.
  EXPECT_TRUE(journal.file().empty());
  journal.Begin(StampedRecord());
  // The message is evaluated only on failure, so a passing check does not use up the problem text.
  ASSERT_TRUE(journal.keeping()) << journal.TakeProblem();
  const fs::path file = journal.file();
  EXPECT_EQ(file.parent_path(), directory);
  EXPECT_EQ(file.extension(), ".journal");
  struct stat st {};
  ASSERT_EQ(::stat(directory.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Read straight after Begin with no Sync: the record and the writer must already be on disk
  // before the first point comes.
  const TJournalDecode d = ReadJournal(file);
  ASSERT_TRUE(d.ok) << d.problem;
  EXPECT_EQ(d.record, StampedRecord());
  EXPECT_EQ(d.writer, ThisProcess());
  EXPECT_TRUE(d.points.empty());
}

TEST_F(RunJournalTest, TheHelperThreadWritesThePointsWithoutBeingAsked) {
  TRunJournal journal(directory);
  journal.Begin(StampedRecord());
  for (std::size_t i = 0; i < 40; ++i) journal.KeepPoint(Point(i));
  const fs::path file = journal.file();
  // Neither Sync nor WriteNow is called, so only the helper thread can make the file grow. The
  // deadline turns a thread that never writes into a failed comparison below instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (fs::file_size(file) < JournalPointOffset(40) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ExpectPoints(ReadJournal(file), 40);
  EXPECT_EQ(journal.keptPoints(), 40u);
}

TEST_F(RunJournalTest, ACorrectedPointIsRewrittenInPlace) {
  TRunJournal journal(directory);
  journal.Begin(StampedRecord());
  for (std::size_t i = 0; i < 10; ++i) journal.KeepPoint(Point(i));
  // All ten points must be in the file before the snapshot; one written later would change the
  // size and spoil the byte comparison.
  journal.Sync();
  const std::vector<std::uint8_t> before = test::ReadBytes(journal.file());
  const TDataPoint corrected{Point(4).time, *Real48::FromValue(0.75L)};
  journal.UpdatePoint(4, corrected);
  // Valid indices are 0 to 9, so 10 is the first one past the end; had it been appended, the size
  // check below would fail.
  journal.UpdatePoint(10, corrected);  // no such point: nothing changes
  const std::vector<std::uint8_t> after = test::ReadBytes(journal.file());
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t b = 0; b < after.size(); ++b) {
    // The half-open byte range of point 4. Everything outside it, the header and the neighbouring
    // points included, has to stay identical.
    const bool inPoint4 = b >= JournalPointOffset(4) && b < JournalPointOffset(5);
    if (!inPoint4) {
      ASSERT_EQ(after[b], before[b]) << b;
    }
  }
  const TJournalDecode d = DecodeJournal(after);
  ASSERT_EQ(d.points.size(), 10u);
  EXPECT_EQ(d.points[4].potential, corrected.potential);
  EXPECT_EQ(d.points[4].time, Point(4).time);
}

TEST_F(RunJournalTest, ACorrectionOfPointsNoJournalHoldsBeginsOneWithThemAll) {
  std::vector<TDataPoint> points;
  for (std::size_t i = 0; i < 12; ++i) points.push_back(Point(i));
  TRunJournal journal(directory);
  // The caller corrects its own list first, then passes the whole list with the index of the
  // changed point.
  points[3].potential = *Real48::FromValue(-0.125L);
  journal.KeepCorrection(StampedRecord(), points, 3);  // saved points: no journal yet
  const fs::path file = journal.file();
  ASSERT_FALSE(file.empty());
  TJournalDecode d = ReadJournal(file);
  ASSERT_EQ(d.points.size(), 12u);
  EXPECT_EQ(d.points[3].potential, points[3].potential);
  EXPECT_EQ(d.record, StampedRecord());

  points[7].potential = *Real48::FromValue(0.5L);
  journal.KeepCorrection(StampedRecord(), points, 7);  // now kept: rewritten in place
  // The same file name shows that no second journal was begun; the check of point 3 below shows
  // that the earlier correction survived.
  EXPECT_EQ(journal.file(), file);
  d = ReadJournal(file);
  ASSERT_EQ(d.points.size(), 12u);
  EXPECT_EQ(d.points[7].potential, points[7].potential);
  EXPECT_EQ(d.points[3].potential, points[3].potential);
}

TEST_F(RunJournalTest, DiscardRemovesTheFileAndANewRunReplacesIt) {
  TRunJournal journal(directory);
  journal.Begin(StampedRecord());
  journal.KeepPoint(Point(0));
  // The name is taken before the second Begin, because file() names the new journal afterwards.
  const fs::path first = journal.file();
  journal.Begin(StampedRecord());
  const fs::path second = journal.file();
  EXPECT_FALSE(fs::exists(first)) << "the earlier run's journal went";
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(journal.keptPoints(), 0u);
  journal.Discard();
  EXPECT_FALSE(fs::exists(second));
  EXPECT_TRUE(journal.file().empty());
  // The directory itself stays, but no journal or helper file may be left in it.
  EXPECT_TRUE(fs::is_empty(directory));
  journal.KeepPoint(Point(0));  // after a discard nothing is kept
  EXPECT_EQ(journal.keptPoints(), 0u);
}

TEST_F(RunJournalTest, AnEndingProgramLeavesEveryKeptPointInTheFile) {
  // Declared outside the block so that the name outlives the journal. The block's end destroys the
  // journal without a Sync, and the destructor has to get all 300 points written.
  fs::path file;
  {
    TRunJournal journal(directory);
    journal.Begin(StampedRecord());
    for (std::size_t i = 0; i < 300; ++i) journal.KeepPoint(Point(i));
    file = journal.file();
  }
  ExpectPoints(ReadJournal(file), 300);
}

TEST_F(RunJournalTest, AdoptedPointsAreWrittenWholeAtOnce) {
  std::vector<TDataPoint> points;
  for (std::size_t i = 0; i < 16001; ++i) points.push_back(Point(i));
  TRunJournal journal(directory);
  ASSERT_TRUE(journal.Adopt(StampedRecord(), points));
  // Read right after Adopt returns, with no Sync between: success means the points are already in
  // the file.
  ExpectPoints(ReadJournal(journal.file()), 16001);
  journal.KeepPoint(Point(0));  // an adopted journal takes no more points until the next run
  EXPECT_EQ(journal.keptPoints(), 16001u);
}

TEST_F(RunJournalTest, WithoutADirectoryNothingIsKeptOrReported) {
  TRunJournal journal({});
  journal.Begin(StampedRecord());
  journal.KeepPoint(Point(0));
  EXPECT_FALSE(journal.keeping());
  EXPECT_TRUE(journal.file().empty());
  EXPECT_EQ(journal.TakeProblem(), "");
}

// Whatever stops the journal: the points are still handed over without
// harm, and the problem is told once per run.
TEST_F(RunJournalTest, AJournalThatCannotBeWrittenIsToldOnce) {
  struct Case {
    const char* what;
    // Gets the path the journal will use, before anything exists there.
    std::function<bool(const fs::path&)> spoil;  // false: cannot be set up here
    const char* says;
  };
  const Case cases[] = {
      {"a file where the directory belongs",
       [](const fs::path& d) {
         fs::create_directories(d.parent_path());
         test::WriteBytes(d, {1, 2, 3});
         return true;
       },
       "not a directory"},
      {"a directory others may write to",
       [](const fs::path& d) {
         fs::create_directories(d);
         // Set with chmod because the mode of a newly created directory is cut down by the umask.
         return ::chmod(d.c_str(), 0777) == 0;
       },
       "not a private directory"},
      {"a read-only directory",
       [](const fs::path& d) {
         fs::create_directories(d);
         ::chmod(d.c_str(), 0500);
         // The superuser writes anyway: then there is nothing to see here.
         const fs::path probe = d / "probe";
         if (::mkdir(probe.c_str(), 0700) == 0) {
           ::rmdir(probe.c_str());
           return false;
         }
         return true;
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    // A new place for each case, so one case's spoiled directory cannot affect the next.
    test::ScratchDirectory place;
    const fs::path d = place.path() / "galvotrace";
    if (!c.spoil(d)) continue;
    TRunJournal journal(d);
    journal.Begin(StampedRecord());
    for (std::size_t i = 0; i < 20; ++i) journal.KeepPoint(Point(i));
    journal.WriteNow();
    EXPECT_FALSE(journal.keeping()) << c.what;
    // Held in a variable because TakeProblem hands the text over once; the second call below must
    // return nothing.
    const std::string problem = journal.TakeProblem();
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
    EXPECT_EQ(journal.TakeProblem(), "") << c.what << ": told once";
    ::chmod(d.c_str(), 0700);
  }
}

// A full disk, as far as the journal can tell: writes beyond a file size
// limit fail the way writes to a full disk do.
TEST_F(RunJournalTest, AFullDiskMidRunIsToldOnceAndKeepsWhatWasWritten) {
  TRunJournal journal(directory);
  journal.Begin(StampedRecord());
  for (std::size_t i = 0; i < 10; ++i) journal.KeepPoint(Point(i));
  // Puts points 0 to 9 on disk before the limit drops, which is what the count of at least 10
  // below relies on.
  journal.Sync();

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves the
  // write to fail with an error the journal can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The limit falls where point 12 would start, so of the 90 points added next only 10 and 11 fit.
  // Only the soft limit is lowered, so it can be raised again without privileges.
  small.rlim_cur = JournalPointOffset(12);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  for (std::size_t i = 10; i < 100; ++i) journal.KeepPoint(Point(i));
  // The write must be tried while the small limit still holds; once it is restored, the points
  // would fit.
  journal.WriteNow();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(journal.keeping());
  EXPECT_NE(journal.TakeProblem(), "");
  EXPECT_EQ(journal.TakeProblem(), "");
  const TJournalDecode d = ReadJournal(journal.file());
  ASSERT_TRUE(d.ok);
  EXPECT_GE(d.points.size(), 10u) << "what was written before stays";
  // Discard must still remove the file after the journal has stopped keeping points.
  journal.Discard();
  EXPECT_TRUE(fs::is_empty(directory));
}

TEST(JournalDirectory, FollowsTheStateHomeOrTheHomeDirectory) {
  struct Case {
    const char* state;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/srv/state", "/home/u", "/srv/state/galvotrace"},
      {"relative/state", "/home/u", "/home/u/.local/state/galvotrace"},  // only an absolute path counts
      {nullptr, "/home/u", "/home/u/.local/state/galvotrace"},
      {nullptr, nullptr, ""},
  };
  const char* oldState = std::getenv("XDG_STATE_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv and unsetenv may invalidate what getenv returned. Afterwards the old
  // pointers serve only to tell a variable that was set from one that was not.
  const std::string keptState = oldState ? oldState : "", keptHome = oldHome ? oldHome : "";
  for (const Case& c : cases) {
    c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(DefaultJournalDirectory(), fs::path(c.expected)) << (c.state ? c.state : "-");
    const TJournalPlace place = DefaultJournalPlace();
    EXPECT_EQ(place.directory, fs::path(c.expected));
    // Exactly one of the two is empty in each case: only the last row, with neither variable set,
    // yields a reason and no directory.
    EXPECT_EQ(place.missing.empty(), !place.directory.empty()) << "said why exactly when there is no place";
  }
  oldState ? ::setenv("XDG_STATE_HOME", keptState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
  oldHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace galvo
