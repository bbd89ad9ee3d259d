// The current programme in the program: kept in galvotrace.conf by its
// dialog, and followed by a run on the simulated instrument in every
// regime, the current changed between points and the steps kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SimAppFixture.h"
#include "data/CurrentProgramme.h"
#include "data/ExperimentFile.h"
#include "measure/CurrentProgrammeSetting.h"
#include "resources/CommandIds.h"
#include "resources/ids/CurrentProgrammeIds.h"

namespace galvo::testing {
namespace {

class ProgrammeAppTest : public ConfAppTest {
 protected:
  void SetUp() override { programConf = ConfFile(); }  // read at start-up, as the program reads it
  void UseProgramme(const char* text) {
    TProgrammeParse parse = ParseProgramme(text);
    ASSERT_TRUE(parse.programme) << parse.problem;
    StateOf(window()).programme = *parse.programme;
  }
  void Run() {
    FilesOf(window()).modified = false;
    host->SendCommand(cmd::kRun);
  }
  std::vector<TDataPoint> Points() { return {PointsOf(window()).begin(), PointsOf(window()).end()}; }
  const std::vector<TRunStep>& Steps() { return ExperimentOf(window()).runProgramme().steps; }
};

TEST_F(ProgrammeAppTest, TheDialogRefusesAWrongItemKeepsTheOldProgrammeAndStoresAGoodOne) {
  WriteConf("# lab\nprogramme = rest 1 s\n");
  StartApp();
  EXPECT_EQ(StateOf(window()).programme.text, "rest 1 s");
  std::string shown;
  host->ScriptDialog("CURRENT_PROGRAMME", [&](HeadlessDialog& d) {
    shown = d.GetText(current_programme_ids::kProgramme);
    d.Type(current_programme_ids::kProgramme, "rest 1 s; step 5 uA for");
    d.Press(1);
    d.Press(2);
  });
  host->SendCommand(cmd::kCurrentProgramme);
  EXPECT_EQ(shown, "rest 1 s");
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text, "Item 2, \"step 5 uA for\": a duration is missing.");
  EXPECT_EQ(StateOf(window()).programme.text, "rest 1 s");
  EXPECT_EQ(ReadConf(), "# lab\nprogramme = rest 1 s\n");

  host->ScriptDialog("CURRENT_PROGRAMME", [&](HeadlessDialog& d) {
    d.Type(current_programme_ids::kProgramme, "rest 2 s; step -8 uA for 20 s until -0.3 V");
    d.Press(1);
  });
  host->SendCommand(cmd::kCurrentProgramme);
  EXPECT_EQ(StateOf(window()).programme.items.size(), 2u);
  EXPECT_EQ(ReadConf(), "# lab\nprogramme = rest 2 s; step -8 uA for 20 s until -0.3 V\n");

  // Emptied: no programme, and no key.
  host->ScriptDialog("CURRENT_PROGRAMME", [&](HeadlessDialog& d) {
    d.Type(current_programme_ids::kProgramme, "");
    d.Press(1);
  });
  host->SendCommand(cmd::kCurrentProgramme);
  EXPECT_TRUE(StateOf(window()).programme.empty());
  EXPECT_EQ(ReadConf(), "# lab\n");
}

TEST_F(ProgrammeAppTest, StartUpTellsAProgrammeThatDoesNotParseWithFileAndLine) {
  WriteConf("\nprogramme = step 1 uA for 1 s; jump\n");
  StartApp();
  EXPECT_TRUE(StateOf(window()).programme.empty());
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text,
            ConfFile().string() +
                ":2: programme: Item 2, \"jump\": \"jump\" is no item; an item begins with rest, step, ramp or "
                "repeat. No programme is used.");
}

struct RegimeCase {
  const char* name;
  Extended period;
};

TEST_F(ProgrammeAppTest, ARestAStepAndAReversalRunInEveryRegime) {
  for (const RegimeCase& c : {RegimeCase{"slow", 0.1L}, RegimeCase{"medium", 0.01L}, RegimeCase{"fast", 0.002L}}) {
    SCOPED_TRACE(c.name);
    StartApp();
    SetAxisAndPeriod("20 s", c.period);
    UseProgramme("rest 1 s; step 2 uA for 4 s; step -2 uA for 2 s");
    Run();
    EXPECT_TRUE(InstrumentFree());
    EXPECT_EQ(sim->FlowingCurrent(), 0.0);
    // The run ends with its programme, 7 s in, not with the 20 s axis.
    const std::vector<TDataPoint> points = Points();
    const auto at = [&](Extended seconds) { return static_cast<std::size_t>(std::lround(seconds / c.period)); };
    ASSERT_EQ(points.size(), at(7) + 1);
    EXPECT_TRUE(MessageCodes().empty());
    EXPECT_EQ(CurrentOf(window()).record.current.Get(), "2 uA");

    const std::vector<TRunStep>& steps = Steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].firstPoint, 0);
    EXPECT_EQ(steps[1].firstPoint, at(1));
    EXPECT_EQ(steps[2].firstPoint, at(5));
    for (const TRunStep& s : steps) EXPECT_EQ(s.end, StepEnd::Duration);
    // At rest the cell stays at its open-circuit potential; the step drives
    // it up, the reversal back down.
    const auto e = [&](Extended seconds) { return points[at(seconds)].potential.Value(); };
    EXPECT_NEAR(static_cast<double>(e(0.5L)), static_cast<double>(e(0)), 1e-4);
    EXPECT_NEAR(static_cast<double>(e(1)), static_cast<double>(e(0)), 1e-4);
    EXPECT_GT(e(4.9L), e(1) + 0.01L);
    EXPECT_LT(e(7), e(5) - 0.01L);
  }
}

TEST_F(ProgrammeAppTest, UntilEndsAStepAtTheFirstPointPastItInTheStepsDirection) {
  StartApp();
  SetAxisAndPeriod("100 s", 0.05L);
  // The reversal passes the potential the step started from on its way back.
  UseProgramme("step 2 uA for 5 s; step -2 uA until -20 mV");
  Run();
  const std::vector<TDataPoint> points = Points();
  const std::vector<TRunStep>& steps = Steps();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].end, StepEnd::Potential);
  const Extended until = -0.02L;
  // Well past the step's start, and long before the time axis.
  ASSERT_GT(points.size(), std::size_t{steps[1].firstPoint} + 10);
  ASSERT_LT(points.size(), 1000u);
  EXPECT_LT(points.back().potential.Value(), until);
  for (std::size_t i = steps[1].firstPoint; i + 1 < points.size(); ++i)
    ASSERT_GE(points[i].potential.Value(), until) << i;
}

TEST_F(ProgrammeAppTest, TheRunsProgrammeIsSavedWithItsPointsAndOpenedWithThem) {
  StartApp();
  SetAxisAndPeriod("10 s", 0.05L);
  StateOf(window()).limits.above = *Real48::FromValue(5.0L);
  UseProgramme("rest 0.5 s; step 2 uA for 2 s; step -2 uA for 1 s");
  Run();
  const TRunProgramme ran = ExperimentOf(window()).runProgramme();
  EXPECT_EQ(ran.text, "rest 0.5 s; step 2 uA for 2 s; step -2 uA for 1 s");
  EXPECT_EQ(ran.limitAbove, *Real48::FromValue(5.0L));
  ASSERT_EQ(ran.steps.size(), 3u);
  const std::filesystem::path file = directory.path() / "run.gvt";
  host->CommonDialogsScript().AnswerSaveFile(file.string(), 1);
  host->SendCommand(cmd::kSaveAs);
  ASSERT_GT(std::filesystem::file_size(file), ExperimentFileSize(PointsOf(window()).size()));

  StartApp();
  host->CommonDialogsScript().AnswerOpenFile(file.string());
  host->SendCommand(cmd::kOpen);
  EXPECT_EQ(ExperimentOf(window()).runProgramme(), ran);
  EXPECT_TRUE(host->MessageBoxes().empty());

  // A damaged trailer: the points are opened, the programme is not, and
  // the user hears why.
  {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(ExperimentFileSize(PointsOf(window()).size()) + 20));
    f.put('!');
  }
  host->CommonDialogsScript().AnswerOpenFile(file.string());
  host->SendCommand(cmd::kOpen);
  EXPECT_EQ(ExperimentOf(window()).runProgramme(), TRunProgramme{});
  EXPECT_EQ(PointsOf(window()).size(), std::size_t{ran.steps.back().firstPoint} + 21);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_NE(host->MessageBoxes()[0].text.find("run.gvt: the run's programme after the points is damaged"),
            std::string::npos)
      << host->MessageBoxes()[0].text;
}

TEST_F(ProgrammeAppTest, ASingleStepRunWithoutALimitIsSavedExactlyAsAlways) {
  StartApp();
  SetAxisAndPeriod("2 s", 0.05L);
  Run();
  EXPECT_FALSE(ExperimentOf(window()).runProgramme().Kept());
  const std::filesystem::path file = directory.path() / "plain.gvt";
  host->CommonDialogsScript().AnswerSaveFile(file.string(), 1);
  host->SendCommand(cmd::kSaveAs);
  EXPECT_EQ(std::filesystem::file_size(file), ExperimentFileSize(41));
}

// Transition time on a run that followed a programme: each step with a
// current is looked at on its own points, and the step after a reversal
// for the reverse transition: a third of the forward step's time, the
// simulated cell's double layer taken out.
TEST_F(ProgrammeAppTest, TransitionTimeLooksAtEveryStepAndTheReverseTransition) {
  StartApp();
  SetAxisAndPeriod("20 s", 0.02L);
  UseProgramme("rest 1 s; step 3 uA for 3 s; step -3 uA for 4 s");
  Run();
  host->ClearMessageBoxes();
  host->SendCommand(cmd::kTransitionTime);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string& text = host->MessageBoxes()[0].text;
  EXPECT_NE(text.find("Step 2, 3e-06 A from 1.000 s:\nNo transition found"), std::string::npos) << text;
  const std::size_t reverse = text.find("Reverse transition ");
  ASSERT_NE(reverse, std::string::npos) << text;
  const double ratio = std::stod(text.substr(text.find("after the reversal, ", reverse) + 20));
  EXPECT_NEAR(ratio * 3, 1, 0.05) << text;
}

}  // namespace
}  // namespace galvo::testing
