// Instruments by name: the command line's --instrument, else the key
// "instrument" of galvotrace.conf, else the simulator; and a lab's own
// driver, registered from here, measures in the program without a change
// to the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "app/MeasurementApp.h"
#include "conf/ProgramConf.h"
#include "drivers/InstrumentChoice.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"
#include "support/EnvironmentVariable.h"
#include "support/FakeInstrument.h"

namespace galvo {
namespace {

namespace fs = std::filesystem;

using testing::EnvironmentVariable;

// A lab's driver: the recording stand-in of the four modules, owned the way
// a driver owns its card, with a setting of its own from galvotrace.conf.
class BenchDriver final : public InstrumentDriver {
 public:
  explicit BenchDriver(std::string deviceSetting) : device(std::move(deviceSetting)) {}
  Instrument Parts() override { return modules.Parts(); }

  testing::FakeInstrument modules;
  std::string device;
};

DriverRegistry WithBenchDriver() {
  DriverRegistry drivers = StandardDrivers();
  const bool added = drivers.Add({"bench", [](const TProgramConf& conf) {
                                    const std::optional<TProgramConf::Entry> device = conf.Find("bench.device");
                                    return std::make_unique<BenchDriver>(device ? device->value : "");
                                  }});
  EXPECT_TRUE(added);
  return drivers;
}

class InstrumentByName : public ::testing::Test {
 protected:
  fs::path WriteConf(const std::string& text) {
    simtest::WriteText(conf, text);
    return conf;
  }

  simtest::TempDir dir;
  fs::path conf = dir.path() / "galvotrace.conf";
  EnvironmentVariable runtime{"XDG_RUNTIME_DIR", dir.path()};
  EnvironmentVariable config{"XDG_CONFIG_HOME", dir.path()};
};

TEST_F(InstrumentByName, TheCommandLineComesFirstThenTheSettingThenTheSimulator) {
  struct Case {
    const char* conf;  // nullptr: no file
    std::optional<std::string> commandLine;
    const char* chosen;
    std::vector<std::string> told;  // parts of the one message; empty: none
  };
  const Case cases[] = {
      {nullptr, {}, "sim", {}},
      {"instrument = bench\n", {}, "bench", {}},
      {"# the lab's card\nINSTRUMENT = Bench   # since May\n", {}, "bench", {}},
      {"instrument = bench\n", "sim", "sim", {}},
      {"instrument = sim\n", "BENCH", "bench", {}},
      {"other = 1\n", {}, "sim", {}},
      {"x = 1\ninstrument = nosuch\n",
       {},
       "sim",
       {"galvotrace.conf:2: ", "\"nosuch\" is not known", "(known: sim, smu, bench)", "simulated instrument is used"}},
      {"instrument =\n", {}, "sim", {":1: ", "\"\" is not known", "simulated instrument is used"}},
  };
  const DriverRegistry drivers = WithBenchDriver();
  for (const Case& c : cases) {
    fs::remove(conf);
    if (c.conf) WriteConf(c.conf);
    const std::string what = std::string(c.conf ? c.conf : "no file") + " / " + c.commandLine.value_or("-");
    const OpenedInstrument opened = OpenInstrument(drivers, c.commandLine, ReadProgramConf(conf));
    ASSERT_TRUE(opened.driver) << what << ": " << opened.refusal;
    EXPECT_EQ(opened.name, c.chosen) << what;
    const bool isBench = dynamic_cast<BenchDriver*>(opened.driver.get()) != nullptr;
    const bool isSim = dynamic_cast<SimulatedInstrument*>(opened.driver.get()) != nullptr;
    EXPECT_EQ(isBench, std::string(c.chosen) == "bench") << what;
    EXPECT_EQ(isSim, std::string(c.chosen) == "sim") << what;
    ASSERT_EQ(opened.messages.size(), c.told.empty() ? 0u : 1u) << what;
    for (const std::string& part : c.told)
      EXPECT_NE(opened.messages[0].find(part), std::string::npos) << what << ": " << opened.messages[0];
  }
}

TEST_F(InstrumentByName, ASettingThatCannotBeReadIsToldAndTheSimulatorUsed) {
  fs::create_directory(conf);  // no regular file
  const OpenedInstrument opened = OpenInstrument(WithBenchDriver(), {}, ReadProgramConf(conf));
  ASSERT_TRUE(opened.driver);
  EXPECT_EQ(opened.name, "sim");
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_NE(opened.messages[0].find(conf.string()), std::string::npos) << opened.messages[0];
  EXPECT_NE(opened.messages[0].find("simulated instrument is used"), std::string::npos) << opened.messages[0];
}

// A name typed on the command line that is no instrument is a typing error
// answered where it was typed: the program does not start, whatever the
// settings file says.
TEST_F(InstrumentByName, AnUnknownNameOnTheCommandLineStartsNothing) {
  WriteConf("instrument = bench\n");
  const OpenedInstrument opened = OpenInstrument(WithBenchDriver(), std::string("benhc"), ReadProgramConf(conf));
  EXPECT_FALSE(opened.driver);
  EXPECT_NE(opened.refusal.find("\"benhc\""), std::string::npos) << opened.refusal;
  EXPECT_NE(opened.refusal.find("known: sim, smu, bench"), std::string::npos) << opened.refusal;
}

TEST(DriverRegistry, ANameIsTakenOnceAndMustBeOne) {
  DriverRegistry drivers = StandardDrivers();
  auto makes = [](const TProgramConf&) -> std::unique_ptr<InstrumentDriver> {
    return std::make_unique<BenchDriver>("");
  };
  for (const char* refused : {"SIM", "", "two words", "line\nbreak", "a/b"})
    EXPECT_FALSE(drivers.Add({refused, makes})) << refused;
  EXPECT_FALSE(drivers.Add({"nothing", nullptr}));
  EXPECT_TRUE(drivers.Add({"lab-card_2.1", makes}));
  EXPECT_EQ(drivers.Names(), "sim, smu, lab-card_2.1");
  ASSERT_NE(drivers.Find("LAB-CARD_2.1"), nullptr);
  EXPECT_EQ(drivers.Find("LAB-CARD_2.1")->name, "lab-card_2.1");
  EXPECT_EQ(drivers.Find("lab"), nullptr);
}

// The driver named in the settings is what the program measures with: it is
// claimed, set up, sampled and released, and its readings are the points.
TEST_F(InstrumentByName, ADriverRegisteredHereMeasuresInTheProgram) {
  WriteConf("instrument = bench\nbench.device = /dev/bench0\n");
  const OpenedInstrument opened = OpenInstrument(WithBenchDriver(), {}, ReadProgramConf(conf));
  auto* bench = dynamic_cast<BenchDriver*>(opened.driver.get());
  ASSERT_NE(bench, nullptr);
  EXPECT_EQ(bench->device, "/dev/bench0");
  bench->modules.rawCode = 49152;  // +1 V on the fake's +-2 V scale

  testing::ScratchCurrentDirectory start;  // the program's vorn.cal and galvtrac.ini
  HeadlessWindowHost host(1000, 700);
  TMeasurementApp app(host, opened.driver->Parts());
  host.Show();
  app.Start();
  testing::CurrentOf(app.mainWindow()).record.timeMax.Set("1 s");
  testing::CurrentOf(app.mainWindow()).DeriveValues();
  host.SendCommand(cmd::kRun);

  EXPECT_TRUE(host.MessageBoxes().empty());
  const TDataPointList& points = testing::PointsOf(app.mainWindow());
  ASSERT_GT(points.size(), 1u);
  for (std::size_t i = 0; i < points.size(); ++i) ASSERT_EQ(points[i].potential.Value(), 1.0L) << i;
  const std::vector<std::string>& calls = bench->modules.calls;
  const auto at = [&](const char* call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
  EXPECT_LT(at("AdcSetOwner:Galvotrace"), at("TimersStart"));
  EXPECT_LT(at("TimersStart"), at("AdcSetOwner:"));
  EXPECT_LT(at("AdcSetOwner:"), static_cast<std::ptrdiff_t>(calls.size()));
  EXPECT_EQ(bench->modules.adcOwner, "");
}

}  // namespace
}  // namespace galvo
