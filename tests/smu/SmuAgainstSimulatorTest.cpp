// The driver against the project's simulated source-measure unit, written
// from the manuals: over a real TCP socket and a pseudo-terminal, through
// the program's own link code. A command the manual does not allow lands
// in the simulator's error queue, which the claim and EndRun read.

#include <gtest/gtest.h>

#include <cmath>

#include "SmuServer.h"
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
