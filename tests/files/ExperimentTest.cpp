// The experiment's steps keep the points, the file flags and the journal in
// step: after each, the flags say whether the points on screen are saved,
// and a journal exists exactly while they are not.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/ExperimentFile.h"
#include "data/JournalFile.h"
#include "data/TextExport.h"
#include "files/Experiment.h"
#include "support/ScratchDirectory.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;

// Points lie half a second apart in index order, so index 3 gets time 1.5. The optional from
// FromValue is dereferenced unchecked, so the values passed must be ones a Real48 can hold.
TDataPoint Point(std::size_t i, Extended potential) {
  return {*Real48::FromValue(static_cast<Extended>(i) * 0.5L), *Real48::FromValue(potential)};
}

// The potential rises by 0.01 per point: Points(2, 0.4L) gives 0.40 at time 0 and 0.41 at time
// 0.5. Distinct values let a test notice points that were swapped or came from another source.
std::vector<TDataPoint> Points(std::size_t n, Extended potential) {
  std::vector<TDataPoint> points;
  for (std::size_t i = 0; i < n; ++i) points.push_back(Point(i, potential + 0.01L * static_cast<Extended>(i)));
  return points;
}

// A default record marked with a date, so that the run's, the file's and a recovered record differ
// and a test can tell which one is in force.
TMeasurementRecord Stamped(const char* date) {
  TMeasurementRecord r = TMeasurementRecord::Default();
  r.description[0].Set(date);
  r.description[1].Set("9:05:03");
  return r;
}

// Uses the error-code forms of the directory calls, so a directory that does not exist gives an
// empty list instead of an exception.
std::vector<fs::path> Journals(const fs::path& directory) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".journal") found.push_back(it->path());
  return found;
}

// The members are public because the step functions in the table below are plain lambdas, not
// members, and reach the scratch directory and Name() through a reference to the fixture.
class ExperimentTest : public ::testing::Test {
 public:
  // Starts every case from a finished run of three points, unsaved and
  // journalled, with a two-point data file beside it to open.
  void SetUp() override {
    TDataPointList filePoints;
    FillPointList(Points(2, 0.4L), filePoints);
    fileRecord = Stamped("2001.02.03");
    ASSERT_TRUE(SaveExperiment(scratch / "file.gvt", filePoints, fileRecord).ok());
    // Three bytes are shorter than the list header a data file begins with, so reading this file
    // has to fail.
    test::WriteBytes(scratch / "damaged.gvt", {1, 2, 3});

    experiment.current().record = Stamped("1996.05.07");
    TDataPointList& run = experiment.BeginRun();
    for (const TDataPoint& p : Points(3, -0.2L)) {
      // Each point goes to two places: the list that BeginRun() handed out, and the journal, which
      // is fed separately. Leaving out either call would make the two disagree.
      run.Append(p);
      experiment.KeepRunPoint(p);
    }
    experiment.EndRun();
    // The table's expectations all assume a journal at the start. A fatal failure here keeps the
    // test body from running and prints the reason the journal gives.
    ASSERT_TRUE(experiment.journal().keeping()) << experiment.TakeJournalProblem();
  }

  // Only sets the name and touches no file. SaveToFile() and ReplaceWithFile() take no path and
  // work on the file named last, so this comes before them.
  void Name(const fs::path& file) { experiment.NameFile(file, file.filename().string()); }

  // Members are built in the order declared: the journal directory needs the scratch path, and the
  // experiment needs the journal directory. Destruction runs the other way, so the experiment goes
  // before its directory.
  test::ScratchDirectory scratch;
  fs::path journalDirectory = scratch.path() / "state";
  TExperiment experiment{journalDirectory};
  TMeasurementRecord fileRecord;
};

// One step taken from the fixture's finished run, with the state expected after it.
struct TStepCase {
  const char* step;
  std::function<void(ExperimentTest&, TExperiment&)> run;
  std::size_t points;
  bool modified;
  bool untitled;
  bool journalled;
  bool pointsChanged;  // what was found on the points before no longer holds
};

// GoogleTest finds this by argument-dependent lookup and shows the step's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TStepCase& c, std::ostream* os) { *os << c.step; }

// SetUp() runs anew for each parameter, so no step sees what another left behind.
class ExperimentStepTest : public ExperimentTest, public ::testing::WithParamInterface<TStepCase> {};

TEST_P(ExperimentStepTest, FlagsAndJournalFollowThePoints) {
  const TStepCase& c = GetParam();
  // Only whether the revision differs is compared, not by how much, so a step may raise it more
  // than once.
  const std::uint64_t revision = experiment.pointsRevision();
  c.run(*this, experiment);
  EXPECT_EQ(experiment.pointsRevision() != revision, c.pointsChanged);
  EXPECT_EQ(experiment.points().size(), c.points);
  EXPECT_EQ(experiment.files().modified, c.modified);
  EXPECT_EQ(experiment.files().untitled, c.untitled);
  EXPECT_EQ(experiment.journal().keeping(), c.journalled);
  // On disk too: a journal file exactly while one is kept.
  EXPECT_EQ(Journals(journalDirectory).size(), c.journalled ? 1u : 0u);
}

// The values after each function are points, modified, untitled, journalled and pointsChanged.
// Save, for example, keeps 3 points, clears the next three and leaves the revision alone, as
// writing a file changes no point. The last lambda turns the step into the test's name, so steps
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, ExperimentStepTest,
    ::testing::Values(
        TStepCase{"Run", [](ExperimentTest&, TExperiment&) {}, 3, true, true, true, false},
        TStepCase{"Clear", [](ExperimentTest&, TExperiment& e) { e.Clear(); }, 0, false, true, false, true},
        TStepCase{"Save",
                  [](ExperimentTest& f, TExperiment& e) {
                    f.Name(f.scratch / "run.gvt");
                    // A fatal assertion leaves only this lambda; the checks in the test body still
                    // run.
                    ASSERT_TRUE(e.SaveToFile().ok());
                  },
                  3, false, false, false, false},
        TStepCase{"FailedSave",
                  [](ExperimentTest& f, TExperiment& e) {
                    // The parent directory is never created, so the write fails. The points must
                    // then stay untitled although a name was set just before.
                    f.Name(f.scratch / "missing" / "run.gvt");
                    EXPECT_FALSE(e.SaveToFile().ok());
                  },
                  3, true, true, true, false},
        TStepCase{"Open",
                  [](ExperimentTest& f, TExperiment& e) {
                    f.Name(f.scratch / "file.gvt");
                    EXPECT_TRUE(e.ReplaceWithFile().load.ok());
                  },
                  2, false, false, false, true},
        TStepCase{"OpenRefused",
                  [](ExperimentTest& f, TExperiment& e) {
                    // Opening gives up the old points before the file proves readable: a refused
                    // file leaves 0 points, nothing modified and no journal.
                    f.Name(f.scratch / "damaged.gvt");
                    EXPECT_FALSE(e.ReplaceWithFile().load.ok());
                  },
                  0, false, true, false, true},
        TStepCase{"Export",
                  [](ExperimentTest& f, TExperiment& e) { ASSERT_TRUE(e.ExportText(f.scratch / "run.txt").ok()); }, 3,
                  true, true, true, false},
        TStepCase{"Correct", [](ExperimentTest&, TExperiment& e) { e.CorrectPoint(1, *Real48::FromValue(0.75L)); }, 3,
                  true, true, true, true},
        TStepCase{"Abandon", [](ExperimentTest&, TExperiment& e) { e.Abandon(); }, 3, true, true, false, false},
        TStepCase{"Recover",
                  [](ExperimentTest&, TExperiment& e) {
                    // Built by hand in place of a decoded journal file. Four points, against the
                    // run's three, show that the recovered points replace those on screen; they
                    // are unsaved, so a journal is kept for them.
                    TJournalDecode left;
                    left.ok = true;
                    left.record = Stamped("1999.12.31");
                    left.points = Points(4, 0.1L);
                    EXPECT_TRUE(e.RecoverFrom(left).journalKept);
                  },
                  4, true, true, true, true}),
    [](const ::testing::TestParamInfo<TStepCase>& c) { return std::string(c.param.step); });

TEST_F(ExperimentTest, SaveWritesThePointsAndRecordAndAfterwardsACorrectionIsJournalledAgain) {
  Name(scratch / "run.gvt");
  ASSERT_TRUE(experiment.SaveToFile().ok());
  EXPECT_EQ(test::ReadBytes(scratch / "run.gvt"), EncodeExperiment(experiment.points(), experiment.current().record));

  // The corrected points differ from every file: a journal holds all of them.
  const Real48 corrected = *Real48::FromValue(0.75L);
  experiment.CorrectPoint(1, corrected);
  EXPECT_EQ(experiment.points()[1].potential, corrected);
  EXPECT_TRUE(experiment.files().modified);
  EXPECT_FALSE(experiment.files().untitled) << "the points still belong to run.gvt";
  ASSERT_TRUE(experiment.journal().keeping());
  // Synced at once: a crash right after the correction keeps it.
  const TJournalDecode kept = DecodeJournal(test::ReadBytes(experiment.journal().file()));
  ASSERT_TRUE(kept.ok) << kept.problem;
  ASSERT_EQ(kept.points.size(), 3u);
  EXPECT_EQ(kept.points[1].potential, corrected);
  // The neighbour is checked too, so a correction that shifted or overwrote other points in the
  // journal would be noticed.
  EXPECT_EQ(kept.points[0].potential, Point(0, -0.2L).potential);
}

TEST_F(ExperimentTest, OpenTakesTheFilesRecordAndARefusedFileKeepsTheRecordInForce) {
  Name(scratch / "file.gvt");
  const TFileReplacement opened = experiment.ReplaceWithFile();
  ASSERT_TRUE(opened.load.ok()) << opened.load.message;
  EXPECT_TRUE(opened.currentRead);
  EXPECT_EQ(experiment.current().record, fileRecord);
  EXPECT_EQ(experiment.points()[1].potential, Point(1, 0.41L).potential);
  EXPECT_EQ(experiment.files().fileTitle, "file.gvt");

  // Opened after a good file on purpose: the record that must survive is that file's, not the one
  // of the run.
  Name(scratch / "damaged.gvt");
  const TFileReplacement refused = experiment.ReplaceWithFile();
  EXPECT_FALSE(refused.load.ok());
  EXPECT_FALSE(refused.load.message.empty());
  EXPECT_EQ(experiment.current().record, fileRecord) << "nothing of a refused file is used";
}

TEST_F(ExperimentTest, AnExportIsAFileOfItsOwn) {
  // The data file is named but not saved, so if it exists after the export, the export must have
  // created it.
  Name(scratch / "run.gvt");
  ASSERT_TRUE(experiment.ExportText(scratch / "run.txt").ok());
  EXPECT_EQ(experiment.files().filePath, scratch / "run.gvt");
  EXPECT_EQ(experiment.files().fileTitle, "run.gvt");
  EXPECT_FALSE(fs::exists(scratch / "run.gvt")) << "the export never writes the data file";
  // The experiment's own record, points and scales, as the export writes them.
  const TRecordState& current = experiment.current();
  ASSERT_TRUE(ExportText(scratch / "expected.txt", current.record, experiment.points(), current.timeScale,
                         current.potentialScale)
                  .ok());
  EXPECT_EQ(test::ReadBytes(scratch / "run.txt"), test::ReadBytes(scratch / "expected.txt"));
}

TEST_F(ExperimentTest, AFileRecordWhoseCurrentDoesNotParseIsToldAndKeptAsStored) {
  TMeasurementRecord odd = Stamped("2001.02.03");
  odd.current.Set("lots");
  TDataPointList one;
  FillPointList(Points(1, 0.0L), one);
  ASSERT_TRUE(SaveExperiment(scratch / "odd.gvt", one, odd).ok());
  // The record's text and the parsed number are stored apart. After this file is opened they
  // disagree: the text says "lots" while the number is still the earlier one.
  const Real48 before = experiment.current().currentValue;
  Name(scratch / "odd.gvt");
  const TFileReplacement opened = experiment.ReplaceWithFile();
  ASSERT_TRUE(opened.load.ok());
  // Reading the file and parsing its current are reported separately, so a bad current does not
  // make the load fail.
  EXPECT_FALSE(opened.currentRead);
  EXPECT_EQ(experiment.current().record, odd);
  EXPECT_EQ(experiment.current().currentValue, before) << "a text that does not parse leaves the value";
}

}  // namespace
}  // namespace galvo
