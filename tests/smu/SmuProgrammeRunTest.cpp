// A current programme in the fast regime, the whole program on the smu
// driver against the simulated SMU over a loopback socket: the instrument
// sources the programme from its list, the points' potentials follow the
// levels through the resistor (the reversal's sign change at its point), and
// the run keeps the steps as a paced run does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SmuServer.h"
#include "data/CurrentProgramme.h"
#include "data/RunSteps.h"
#include "resources/CommandIds.h"
#include "smu/SmuBench.h"
#include "support/AppFixture.h"
#include "support/EnvironmentVariable.h"

namespace galvo::smutest {
namespace {

using smusim::Model;
using smusim::TSmuServer;
namespace t = galvo::testing;

constexpr double kOhms = 1e4;

class SmuProgrammeRun : public ::testing::TestWithParam<Model> {
 protected:
  void SetUp() override {
    smusim::TSimOptions options;
    options.model = GetParam();
    options.resistorOhms = kOhms;
    server = TSmuServer::ListenTcp(options);
    SmuInstrumentOptions o;
    o.settings = ReadSmuSettings(TProgramConf::Parse("smu.address = " + server->Address() + "\n"));
    o.opener = OpenScpiLink;
    o.ownerDirectory = directory.path() / "owners";
    smu = std::make_unique<SmuInstrument>(std::move(o));
    host = std::make_unique<HeadlessWindowHost>(1000, 700);
    app = std::make_unique<TMeasurementApp>(*host, smu->Parts());
    host->Show();
    app->Start();
    host->PumpPaint();
  }
  void TearDown() override {
    app.reset();
    host.reset();
  }
  TMainWindow& window() { return app->mainWindow(); }

  void Prepare(const char* timeMax, Extended period, const char* programme) {
    t::CurrentOf(window()).record.timeMax.Set(timeMax);
    t::CurrentOf(window()).record.period = *Real48::FromValue(period);
    window().StoreRecordInMethod();
    t::CurrentOf(window()).DeriveValues();
    const TProgrammeParse parse = ParseProgramme(programme);
    ASSERT_TRUE(parse.programme) << parse.problem;
    t::StateOf(window()).programme = *parse.programme;
  }
  void Run() {
    t::FilesOf(window()).modified = false;
    server->ClearCommands();
    host->SendCommand(cmd::kRun);
  }
  std::string Boxes() const {
    std::string text;
    for (const auto& box : host->MessageBoxes()) text += box.text + "\n";
    return text;
  }
  // The first line sent that begins with `head`, from `from` on; -1 for none.
  int Sent(const std::string& head, int from = 0) const {
    const std::vector<std::string> lines = server->Commands();
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[static_cast<std::size_t>(i)].rfind(head, 0) == 0) return i;
    return -1;
  }

  t::ScratchCurrentDirectory directory;
  t::EnvironmentVariable configHome{"XDG_CONFIG_HOME", directory.path() / "config"};
  std::unique_ptr<TSmuServer> server;
  std::unique_ptr<SmuInstrument> smu;
  std::unique_ptr<HeadlessWindowHost> host;
  std::unique_ptr<TMeasurementApp> app;
};

TEST_P(SmuProgrammeRun, AFastRunSourcesTheProgrammeFromTheInstrumentsList) {
  Prepare("3 s", 0.005L, "rest 200 ms; step 10 uA for 1 s; step -10 uA for 1 s");
  Run();
  ASSERT_TRUE(host->MessageBoxes().empty()) << Boxes();
  // The programme ends 2.2 s in: points 0 .. 440, of the axis's 600.
  const TDataPointList& points = t::PointsOf(window());
  ASSERT_EQ(points.size(), 441u);
  const std::vector<TRunStep>& steps = t::ExperimentOf(window()).runProgramme().steps;
  ASSERT_EQ(steps.size(), 3u);
  const std::uint16_t firsts[] = {0, 40, 240};
  for (std::size_t s = 0; s < steps.size(); ++s) {
    EXPECT_EQ(steps[s].firstPoint, firsts[s]) << s;
    EXPECT_EQ(steps[s].end, StepEnd::Duration) << s;
  }
  // Point i through 10 kOhm at the current of the period ending at it.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double expected = kOhms * static_cast<double>(SetpointAt(steps, i).Value());
    ASSERT_NEAR(static_cast<double>(points[i].potential.Value()), expected, 2e-3) << i;
  }
  EXPECT_GT(points[240].potential.Value(), 0.09L);
  EXPECT_LT(points[241].potential.Value(), -0.09L) << "the reversal at its point";

  // Sourced from the list, nothing set between the readings, and the
  // output off at the end, never pulsed.
  const int list = Sent(":SOUR:LIST:CURR ");
  const int trigger = Sent(":INIT", list);
  const int stop = Sent(":ABOR", trigger);
  ASSERT_GE(list, 0);
  ASSERT_GT(stop, trigger);
  EXPECT_GT(Sent(":SOUR:CURR:MODE LIST"), list);
  EXPECT_EQ(Sent(":SOUR:CURR ", trigger), Sent(":SOUR:CURR ", stop)) << "no level until the run has ended";
  EXPECT_FALSE(server->OutputOn());
  EXPECT_EQ(server->OutputOnTransitions(), 1);
}

TEST_P(SmuProgrammeRun, WhatAListCannotDoIsRefusedBeforeAnyCurrentFlows) {
  struct Refused {
    const char* programme;
    const char* timeMax;
    const char* says;
  };
  for (const Refused& r : {Refused{"step 10 uA for 1 s; step -10 uA until -50 mV", "3 s", "\"until\""},
                           Refused{"step 10 uA for 10 s; step -10 uA for 10 s", "20 s", "at most 2500 levels"}}) {
    SCOPED_TRACE(r.programme);
    host->ClearMessageBoxes();
    Prepare(r.timeMax, 0.005L, r.programme);
    Run();
    ASSERT_EQ(host->MessageBoxes().size(), 1u) << Boxes();
    EXPECT_NE(host->MessageBoxes()[0].text.find(r.says), std::string::npos) << Boxes();
    EXPECT_EQ(Sent(":OUTP ON"), -1);
    EXPECT_EQ(Sent(":SOUR:LIST:CURR "), -1);
    EXPECT_EQ(server->OutputOnTransitions(), 0);
  }
}

std::string ModelName(const ::testing::TestParamInfo<Model>& info) {
  return info.param == Model::B2901A ? "B2901A" : "K2400";
}

INSTANTIATE_TEST_SUITE_P(Models, SmuProgrammeRun, ::testing::Values(Model::K2400, Model::B2901A), ModelName);

}  // namespace
}  // namespace galvo::smutest
