#include <gtest/gtest.h>

#include <sys/stat.h>

#include "SimTestSupport.h"
#include "support/ChildProcess.h"

namespace galvo {
namespace {

using simtest::MeanReading;
using simtest::SimBench;
using simtest::TempDir;
using simtest::WriteText;

void Claim(SimulatedInstrument& sim) {
  sim.VornSetOwner("Galvotrace");
  sim.AdcSetOwner("Galvotrace");
  sim.DacSetOwner("Galvotrace");
  sim.TimersSetOwner(1, "Galvotrace");
}

void Release(SimulatedInstrument& sim) {
  sim.DacSetOutput(0.0);
  sim.VornReset();
  sim.VornSetOwner("");
  sim.AdcSetOwner("");
  sim.DacSetOwner("");
  sim.TimersSetOwner(1, "");
}

// 100 uA: 1 V across 10 kohm, but a few millivolts at most across the cell.
double TestReading(SimulatedInstrument& sim) {
  sim.VornSetRange(3);
  sim.DacSelectRangeFor(2.0);
  sim.VornMeasureMode();
  sim.VornEnable();
  sim.DacSetOutput(0.5);
  sim.AdcSelectRangeFor(kPotentialInput, 2.0);
  return MeanReading(sim, 10);
}

TEST(SimulatorSettings, AnAbsentFileMeansTheDefaults) {
  TempDir dir;
  SimulatedInstrumentOptions o;
  o.clock = ClockKind::Virtual;
  o.settingsFile = dir.path() / "none" / "simulator.conf";
  o.ownerDirectory = dir.path() / "owners";
  auto sim = MakeSimulatedInstrument(o);
  EXPECT_TRUE(sim->SettingsMessages().empty());
  const SimSettings defaults;
  EXPECT_EQ(sim->settings().load, LoadKind::Cell);
  EXPECT_EQ(sim->settings().noise, defaults.noise);
  EXPECT_TRUE(sim->AdcIsReady() && sim->DacIsReady() && sim->VornIsReady() && sim->TimersIsReady());
  for (std::uint8_t n = 2; n <= 4; ++n) EXPECT_TRUE(sim->VornSupportsElectrodes(n));
  EXPECT_FALSE(sim->VornSupportsElectrodes(5));
  EXPECT_NE(sim->errors().adcGain[0], 1.0);  // a real instrument is never perfect
}

TEST(SimulatorSettings, ReadsKeysValuesAndComments) {
  const SimSettingsLoad load = ParseSimSettings(
      "# a reference resistor for the calibration\r\n"
      "  LOAD = Resistor   # connected today\r\n"
      "resistor=1e3\n"
      "\n"
      "concentration = 2\n"
      "cdl = 40\n"
      "temperature = 37\n"
      "electrodes = 2, 4\n"
      "ready = adc vorn\n"
      "noise = 0.5\n"
      "errors = off\n"
      "seed = 99\n",
      "s.conf");
  EXPECT_TRUE(load.messages.empty()) << load.messages[0];
  const SimSettings& s = load.settings;
  EXPECT_EQ(s.load, LoadKind::Resistor);
  EXPECT_EQ(s.resistor, 1000.0);
  EXPECT_DOUBLE_EQ(s.cell.concentration, 2e-6);
  EXPECT_DOUBLE_EQ(s.cell.cdl, 40e-6);
  EXPECT_DOUBLE_EQ(s.cell.temperature, 310.15);
  EXPECT_TRUE(s.SupportsElectrodes(2) && !s.SupportsElectrodes(3) && s.SupportsElectrodes(4));
  EXPECT_TRUE(s.adcReady && !s.dacReady && s.vornReady && !s.timersReady);
  EXPECT_DOUBLE_EQ(s.noise, 0.5e-3);
  EXPECT_FALSE(s.errors);
  EXPECT_EQ(s.seed, 99u);
}

TEST(SimulatorSettings, ABadLineIsReportedAndIgnored) {
  const char* bad[] = {
      "lod = cell", "resistor = -5",  "resistor = 10k", "alpha = 1",        "noise", "electrodes = 2,5",
      "seed = x",   "load = battery", "area = nan",     "ready = adc, gpu", "= 3",   "e0 = 0.2 V"};
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    const SimSettingsLoad load = ParseSimSettings(std::string("noise = 0.1\n") + line + "\nerrors = no\n", "s.conf");
    ASSERT_EQ(load.messages.size(), 1u);
    EXPECT_EQ(load.messages[0].rfind("s.conf:2: ", 0), 0u) << load.messages[0];
    // The rest of the file counts, the bad line changes nothing.
    SimSettings expected;
    expected.noise = 0.1e-3;
    expected.errors = false;
    EXPECT_EQ(load.settings.noise, expected.noise);
    EXPECT_EQ(load.settings.errors, expected.errors);
    EXPECT_EQ(load.settings.resistor, expected.resistor);
    EXPECT_EQ(load.settings.cell.alpha, expected.cell.alpha);
    EXPECT_EQ(load.settings.electrodes, expected.electrodes);
    EXPECT_EQ(load.settings.load, expected.load);
    EXPECT_EQ(load.settings.seed, expected.seed);
  }
}

TEST(SimulatorSettings, AFileOfRubbishGivesAShortReport) {
  std::string rubbish;
  for (int i = 0; i < 500; ++i) rubbish += "\x01\x02 rubbish " + std::to_string(i) + "\n";
  const SimSettingsLoad load = ParseSimSettings(rubbish, "s.conf");
  EXPECT_LE(load.messages.size(), 21u);
  EXPECT_NE(load.messages.back().find("480 more lines"), std::string::npos) << load.messages.back();
}

// A user connects the reference resistor by editing the file; the
// instrument takes it at the next claim, and reports a bad line once.
TEST(SimulatorSettings, AreReadAgainAtTheNextClaim) {
  SimBench bench{"load = cell\nnoise = 0\nerrors = no\n"};
  auto sim = bench.Make();
  Claim(*sim);
  EXPECT_LT(std::fabs(TestReading(*sim)), 0.3);
  Release(*sim);

  WriteText(bench.settings, "load = resistor\nresistor = 10000\nnoise = 0\nerrors = no\nwobble = 3\n");
  EXPECT_LT(std::fabs(TestReading(*sim)), 0.3);  // not claimed: still the cell
  testing::internal::CaptureStderr();
  Claim(*sim);
  EXPECT_NEAR(TestReading(*sim), 0.5, 1e-3);
  ASSERT_EQ(sim->SettingsMessages().size(), 1u);
  EXPECT_NE(sim->SettingsMessages()[0].find("wobble"), std::string::npos);
  Release(*sim);
  Claim(*sim);  // the same file again: reported, but not printed again
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sim->SettingsMessages().size(), 1u);
  std::size_t count = 0;
  for (std::size_t at = printed.find("wobble"); at != std::string::npos; at = printed.find("wobble", at + 1)) ++count;
  EXPECT_EQ(count, 1u) << printed;
  Release(*sim);
}

// The current calibration asks for one resistor per range while its dialog
// holds the claim; each Execute starts with a galvanostat reset.
TEST(SimulatorSettings, AResistorSwappedDuringACalibrationCountsFromTheNextReset) {
  SimBench bench{"load = resistor\nresistor = 10000\nnoise = 0\nerrors = no\n"};
  auto sim = bench.Make();
  Claim(*sim);
  EXPECT_NEAR(TestReading(*sim), 0.5, 1e-3);
  WriteText(bench.settings, "load = resistor\nresistor = 1000\nnoise = 0\nerrors = no\n");
  EXPECT_NEAR(TestReading(*sim), 0.5, 1e-3);
  sim->VornReset();
  EXPECT_NEAR(TestReading(*sim), 0.05, 1e-4);
  Release(*sim);
}

// Readiness and the electrode configurations are asked without a claim
// (the module test asks every 400 ms) and follow the file at once.
TEST(SimulatorSettings, ReadinessFollowsTheFileWithoutAClaim) {
  SimBench bench{""};
  auto sim = bench.Make();
  EXPECT_TRUE(sim->AdcIsReady());
  WriteText(bench.settings, "ready = dac, vorn, timers\nelectrodes = 2\n");
  EXPECT_FALSE(sim->AdcIsReady());
  EXPECT_TRUE(sim->DacIsReady());
  EXPECT_FALSE(sim->VornSupportsElectrodes(3));
  sim->VornSetElectrodes(3);  // refused
  sim->VornSetElectrodes(2);
  EXPECT_EQ(sim->VornGetElectrodes(), 2);
  WriteText(bench.settings, "ready = no\n");
  EXPECT_FALSE(sim->TimersIsReady());
  std::filesystem::remove(bench.settings);
  EXPECT_TRUE(sim->AdcIsReady() && sim->TimersIsReady());
}

TEST(SimulatorSettings, AnUnreadableFileIsReportedAndTheDefaultsUsed) {
  TempDir dir;
  const SimSettingsLoad load = ReadSimSettings(dir.path());  // a directory
  ASSERT_EQ(load.messages.size(), 1u);
  EXPECT_NE(load.messages[0].find("defaults"), std::string::npos);
  EXPECT_EQ(load.settings.load, LoadKind::Cell);
}

// A pipe where the settings file belongs would make the instrument wait for
// a writer at start-up: it is refused at once, named, and the defaults used.
TEST(SimulatorSettings, APipeInPlaceOfTheFileIsRefusedWithoutWaiting) {
  SimBench bench{""};
  std::filesystem::remove(bench.settings);
  ASSERT_EQ(::mkfifo(bench.settings.c_str(), 0600), 0);
  const auto outcome = galvo::test::RunInChild(
      [&](int out) {
        auto sim = bench.Make();
        for (const auto& m : sim->SettingsMessages()) galvo::test::Tell(out, m + "|");
        galvo::test::Tell(out, sim->AdcIsReady() && sim->settings().load == LoadKind::Cell ? "defaults" : "?");
        return 0;
      },
      std::chrono::seconds(5));
  ASSERT_TRUE(outcome.Exited(0)) << "the instrument was not made";
  EXPECT_EQ(outcome.output,
            bench.settings.string() + ": not a regular file; the simulator's defaults are used|defaults");
}

}  // namespace
}  // namespace galvo
