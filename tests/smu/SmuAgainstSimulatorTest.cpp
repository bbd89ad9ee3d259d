// The driver against the project's simulated source-measure unit, written
// from the manuals: over a real TCP socket and a pseudo-terminal, through
// the program's own link code. A command the manual does not allow lands
// in the simulator's error queue, which the claim and EndRun read.

#include <gtest/gtest.h>

#include <cmath>

#include "SmuServer.h"
#include "calib/CalibrationTable.h"
#include "data/CurrentProgramme.h"
#include "measure/Acquisition.h"
#include "measure/RunValues.h"
#include "smu/SmuBench.h"

namespace galvo::smutest {
namespace {

using smusim::Model;
using smusim::TSimOptions;
using smusim::TSmuServer;

struct OnSimulator {
  test::ScratchDirectory dir;
  std::unique_ptr<TSmuServer> server;
  std::unique_ptr<SmuInstrument> smu;

  OnSimulator(Model model, bool pty) {
    TSimOptions options;
    options.model = model;
    options.resistorOhms = 1000.0;
    server = pty ? TSmuServer::OpenPty(options) : TSmuServer::ListenTcp(options);
    SmuInstrumentOptions o;
    o.settings = ReadSmuSettings(TProgramConf::Parse("smu.address = " + server->Address() + "\n"));
    o.opener = OpenScpiLink;
    o.ownerDirectory = dir.path() / "owners";
    smu = std::make_unique<SmuInstrument>(std::move(o));
  }

  // What the simulator received, for a failure's message.
  std::string Sent() const {
    std::string text;
    for (const std::string& line : server->Commands()) text += line + "\n";
    return text;
  }

  // A whole run as the program makes it; the readings it handed out.
  RunResult Run(const TRunPlan& plan, std::string& endErrors) {
    EXPECT_EQ(smu->RefusePlan(plan), "");
    const TModuleClaim claim = smu->ClaimAllModules("galvotrace test");
    EXPECT_EQ(claim.timer, 1) << claim.problem << "\n" << Sent();
    if (claim.timer == 0) return {};
    PrepareCurrent(*smu, plan.current);
    server->ClearCommands();
    RunResult result;
    if (smu->StartRun(plan)) result = TakePoints(*smu, plan);
    endErrors = smu->EndRun();
    Release(*smu);
    return result;
  }
};

void ExpectTheSimulatorsReadings(const RunResult& result, const TSmuServer& server, int points) {
  ASSERT_EQ(static_cast<int>(result.readings.size()), points);
  const std::vector<double> sent = server.ReadingVolts();
  ASSERT_GE(static_cast<int>(sent.size()), points);
  for (int i = 0; i < points; ++i) {
    // Seven significant digits in ASCII.
    EXPECT_NEAR(result.readings[i].volts, sent[i], std::fabs(sent[i]) * 1e-6 + 1e-9) << i;
    EXPECT_FALSE(result.readings[i].compliance);
  }
  EXPECT_NEAR(result.readings[points - 1].seconds, result.readings[1].seconds * (points - 1), 0.05 * points);
}

class SmuOnSimulator : public testing::TestWithParam<Model> {};

TEST_P(SmuOnSimulator, BufferedRunOverTcp) {
  OnSimulator sim(GetParam(), false);
  ASSERT_TRUE(sim.smu->AdcIsReady()) << sim.smu->Problem();
  const TRunPlan plan = Plan(2e-3, 199, true, 1e-3);
  std::string errors;
  const RunResult result = sim.Run(plan, errors);
  EXPECT_EQ(errors, "");
  ASSERT_NO_FATAL_FAILURE(ExpectTheSimulatorsReadings(result, *sim.server, 200));
  EXPECT_NEAR(result.readings[100].volts, 1.0, 0.01) << "1 mA through 1 kOhm";
  EXPECT_NEAR(result.readings[100].seconds, 0.2, 0.01) << "the instrument's own time";
  EXPECT_EQ(sim.server->OutputOnTransitions(), 1);
  EXPECT_FALSE(sim.server->OutputOn());
}

TEST_P(SmuOnSimulator, PacedRunOverTcp) {
  OnSimulator sim(GetParam(), false);
  ASSERT_TRUE(sim.smu->AdcIsReady()) << sim.smu->Problem();
  const TRunPlan plan = Plan(0.05, 9, false, 2e-4);
  std::string errors;
  const RunResult result = sim.Run(plan, errors);
  EXPECT_EQ(errors, "");
  ASSERT_NO_FATAL_FAILURE(ExpectTheSimulatorsReadings(result, *sim.server, 10));
  EXPECT_NEAR(result.readings[5].volts, 0.2, 0.005);
  EXPECT_EQ(sim.server->OutputOnTransitions(), 1) << "never pulsed";
  EXPECT_FALSE(sim.server->OutputOn());
}

TEST_P(SmuOnSimulator, ALinkDroppedMidRunFailsIt) {
  OnSimulator sim(GetParam(), false);
  ASSERT_TRUE(sim.smu->AdcIsReady()) << sim.smu->Problem();
  ASSERT_EQ(sim.smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*sim.smu, 1e-3);
  sim.server->ClearCommands();
  sim.server->DropLinkAfterReadings(3);
  const TRunPlan plan = Plan(0.02, 9, false);
  ASSERT_TRUE(sim.smu->StartRun(plan));
  const RunResult result = TakePoints(*sim.smu, plan, 20.0);
  EXPECT_EQ(result.last, ReadingStep::Failed);
  EXPECT_LE(result.readings.size(), 3u);
  EXPECT_NE(sim.smu->Problem().find("the link was lost"), std::string::npos) << sim.smu->Problem();
  sim.smu->EndRun();
}

// The window as a run sees it, doing nothing.
class QuietDisplay final : public TRunDisplay {
 public:
  void PlotPoint(Extended, Extended) override {}
  void ShowReadouts(Extended, Extended, int) override {}
  bool KeepAlive() override { return false; }
  bool EscapeDown() override { return false; }
  void RepaintNow() override {}
};

// The program's way of setting a programme's current: DAC volts of the range.
class SmuCurrent final : public TCurrentControl {
 public:
  explicit SmuCurrent(SmuInstrument& smu) : smu_(smu) {}
  void SetLevel(Real48 amperes) override {
    smu_.DacSetOutput(static_cast<double>(amperes.Value()) / smu_.VornGetRangeFullScale());
  }

 private:
  SmuInstrument& smu_;
};

TEST_P(SmuOnSimulator, APacedRunFollowsAProgrammeSettingTheLevelBetweenReadings) {
  OnSimulator sim(GetParam(), false);
  ASSERT_TRUE(sim.smu->AdcIsReady()) << sim.smu->Problem();
  const TProgrammeParse parse = ParseProgramme("rest 100 ms; step 1 mA for 150 ms; step -1 mA for 100 ms");
  ASSERT_TRUE(parse.programme);
  const Real48 period = *Real48::FromValue(0.05L);
  TRunPlan plan = Plan(0.05, 40, false, 0.0);
  plan.largestCurrent = 1e-3;
  plan.currentChanges = true;
  ASSERT_EQ(sim.smu->RefusePlan(plan), "");
  ASSERT_EQ(sim.smu->ClaimAllModules("galvotrace test").timer, 1) << sim.Sent();
  PrepareCurrent(*sim.smu, 1e-3);
  sim.smu->DacSetOutput(0.0);  // the rest's current
  sim.server->ClearCommands();

  TStepFollower steps(*parse.programme, Real48{}, period, plan.lastPoint);
  SmuCurrent source(*sim.smu);
  TDataPointList points;
  TRunValues values;
  QuietDisplay display;
  const TCalibrationTable calibration = TCalibrationTable::Neutral();
  const TAcquisition a{*sim.smu,    *sim.smu,      1,      2.0,     period,
                       calibration, points,        values, display, TPointKeeper::None(),
                       {},          sim.smu.get(), plan,   &steps,  &source};
  const TAcquisitionResult result = Acquire(Regime::Medium, a);
  Release(*sim.smu);
  EXPECT_FALSE(result.failed) << result.problem;
  EXPECT_TRUE(result.programmeEnded);
  EXPECT_EQ(result.problem, "") << "no command out of place: " << sim.Sent();
  // 2 + 3 + 2 periods: points 0 .. 7, through 1 kOhm at 0, +1 and -1 V.
  ASSERT_EQ(points.size(), 8u);
  const double expected[] = {0, 0, 0, 1, 1, 1, -1, -1};
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_NEAR(static_cast<double>(points[i].potential.Value()), expected[i], 0.01) << i;
  EXPECT_EQ(sim.server->OutputOnTransitions(), 1) << "the rest sources 0 A, never switching the output off";
}

std::string ModelName(const testing::TestParamInfo<Model>& info) {
  switch (info.param) {
    case Model::K2400: return "K2400";
    case Model::K2450In2400Mode: return "K2450In2400Mode";
    case Model::B2901A: return "B2901A";
    default: return "Other";
  }
}

INSTANTIATE_TEST_SUITE_P(Models, SmuOnSimulator, testing::Values(Model::K2400, Model::K2450In2400Mode, Model::B2901A),
                         ModelName);

TEST(SmuOnSimulatorPty, PacedRunOverASerialLine) {
  OnSimulator sim(Model::K2400, true);
  ASSERT_TRUE(sim.smu->AdcIsReady()) << sim.smu->Problem();
  const TRunPlan plan = Plan(0.2, 4, false, 1e-3);
  std::string errors;
  const RunResult result = sim.Run(plan, errors);
  EXPECT_EQ(errors, "");
  ASSERT_NO_FATAL_FAILURE(ExpectTheSimulatorsReadings(result, *sim.server, 5));
  EXPECT_EQ(sim.server->OutputOnTransitions(), 1);
  EXPECT_FALSE(sim.server->OutputOn());
}

TEST(SmuOnSimulatorPty, ASilentInstrumentTimesOut) {
  OnSimulator sim(Model::K2400, true);
  ASSERT_TRUE(sim.smu->AdcIsReady()) << sim.smu->Problem();
  ASSERT_EQ(sim.smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*sim.smu, 1e-3);
  sim.server->ClearCommands();
  sim.server->GoSilentAfterReadings(2);
  const TRunPlan plan = Plan(0.2, 5, false);
  ASSERT_TRUE(sim.smu->StartRun(plan));
  const RunResult result = TakePoints(*sim.smu, plan, 30.0);
  EXPECT_EQ(result.last, ReadingStep::Failed);
  EXPECT_GE(result.readings.size(), 1u);
  EXPECT_LE(result.readings.size(), 2u);
  EXPECT_NE(sim.smu->Problem().find("no reply to :READ? within"), std::string::npos) << sim.smu->Problem();
  sim.smu->EndRun();
}

}  // namespace
}  // namespace galvo::smutest
