// What the terminals show: compliance clamps the reading and says so, output
// auto-off pulses the load while the default keeps it on, the cell's
// potential runs through its transition at constant current, and the noise
// is the seed's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <vector>

#include "SmuSimSupport.h"

namespace galvo::smusim {
namespace {

using test::Ask;
using test::NextError;
using test::OptionsFor;

std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) items.push_back(item);
  return items;
}

TEST(Compliance, K2400ClampsSetsStatusBitThreeAndTrips) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  Ask(smu, "*RST;:SOUR:FUNC CURR;:SENS:FUNC 'VOLT';:SENS:VOLT:PROT 5;:FORM:ELEM VOLT,STAT;:OUTP ON");
  Ask(smu, ":SOUR:CURR 1e-3");
  std::vector<std::string> reading = Items(Ask(smu, ":READ?"));
  ASSERT_EQ(reading.size(), 2u);
  EXPECT_EQ(reading[0], "+5.000000E+00");
  EXPECT_NE(std::lround(std::stod(reading[1])) & 8, 0);
  EXPECT_EQ(Ask(smu, ":SENS:VOLT:PROT:TRIP?"), "1");
  Ask(smu, ":SOUR:CURR 1e-4");
  reading = Items(Ask(smu, ":READ?"));
  EXPECT_NEAR(std::stod(reading[0]), 1.0, 1e-3);
  EXPECT_EQ(std::lround(std::stod(reading[1])) & 8, 0);
  EXPECT_EQ(Ask(smu, ":SENS:VOLT:PROT:TRIP?"), "0");
}

TEST(Compliance, B2900SetsItsComplianceStatusBits) {
  TSmuInstrument smu(OptionsFor(Model::B2901A, 1e4));
  Ask(smu, ":SOUR:FUNC:MODE CURR;:SENS:VOLT:PROT 2;:FORM:ELEM:SENS VOLT,STAT");
  Ask(smu, ":SOUR:CURR 1e-3");
  const std::vector<std::string> reading = Items(Ask(smu, ":MEAS? (@1)"));
  ASSERT_EQ(reading.size(), 2u);
  EXPECT_EQ(reading[0], "+2.000000E+00");
  EXPECT_EQ(std::lround(std::stod(reading[1])) & 6, 2) << "bits 1 and 2 say compliance";
  EXPECT_EQ(std::lround(std::stod(reading[1])) & 1, 1) << "bit 0: current source";
}

TEST(Readings, K2400WritesSevenDigitsAndMarksWhatNobodyMeasured) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  // After *RST it senses current only: the voltage is not measured.
  Ask(smu, "*RST;:SOUR:FUNC CURR;:SOUR:CURR 1e-4;:OUTP ON");
  const std::vector<std::string> reading = Items(Ask(smu, ":READ?"));
  ASSERT_EQ(reading.size(), 5u);
  EXPECT_EQ(reading[0], "+9.910000E+37");
  EXPECT_EQ(reading[1], "+1.000000E-04");
  EXPECT_EQ(reading[2], "+9.910000E+37");
  const std::regex nr3(R"([+-]\d\.\d{6}E[+-]\d\d)");
  for (const std::string& item : reading) EXPECT_TRUE(std::regex_match(item, nr3)) << item;
  EXPECT_EQ(std::lround(std::stod(reading[4])) & (1 << 11), 0);
}

TEST(Readings, TimeCountsFromTheResetOfTheClock) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  Ask(smu, "*RST;:SOUR:FUNC CURR;:FORM:ELEM TIME;:OUTP ON");
  smu.Advance(100.0);
  EXPECT_GT(std::stod(Ask(smu, ":READ?")), 100.0);
  Ask(smu, ":SYST:TIME:RES");
  EXPECT_LT(std::stod(Ask(smu, ":READ?")), 0.1);
}

TEST(Readings, NoiseIsTheSeedsOwn) {
  const auto run = [](std::uint64_t seed) {
    TSimOptions options = OptionsFor(Model::K2400, 1e4);
    options.seed = seed;
    TSmuInstrument smu(options);
    Ask(smu, "*RST;:SOUR:FUNC CURR;:SOUR:CURR 1e-4;:SENS:FUNC 'VOLT';:FORM:ELEM VOLT;:OUTP ON;:TRIG:COUN 20");
    const std::vector<std::string> sent = Items(Ask(smu, ":READ?"));
    std::vector<double> parsed;
    for (const std::string& item : sent) parsed.push_back(std::stod(item));
    EXPECT_EQ(smu.ReadingVolts(), parsed) << "ReadingVolts holds the values as sent";
    return parsed;
  };
  const std::vector<double> first = run(1);
  EXPECT_EQ(run(1), first);
  EXPECT_NE(run(2), first);
  const auto [low, high] = std::minmax_element(first.begin(), first.end());
  EXPECT_GT(*high - *low, 0.0) << "there is noise";
  EXPECT_LT(*high - *low, 1e-4) << "at the resolution, not more";
}

TEST(OutputAutoOff, PulsesTheLoadOnEveryReadingWhileTheDefaultKeepsItOn) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  Ask(smu, "*RST;:SOUR:FUNC CURR;:SOUR:CURR 1e-4;:SENS:FUNC 'VOLT';:TRIG:COUN 5");
  EXPECT_EQ(Ask(smu, ":SOUR:CLE:AUTO?"), "0");
  Ask(smu, ":OUTP ON;:READ?");
  EXPECT_EQ(smu.OutputOnTransitions(), 1);
  EXPECT_TRUE(smu.OutputOn());
  Ask(smu, ":OUTP OFF;:SOUR:CLE:AUTO ON;:READ?");
  EXPECT_EQ(smu.OutputOnTransitions(), 6) << "one pulse per reading";
  EXPECT_FALSE(smu.OutputOn());
  EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), 0.0);
  Ask(smu, ":SOUR:CLE:AUTO:MODE TCO;:ARM:COUN 2;:READ?");
  EXPECT_EQ(smu.OutputOnTransitions(), 8) << "one pulse per trigger layer";
  EXPECT_EQ(NextError(smu), 0);
}

TEST(OutputAutoOff, TheLevelSetBeforeTheSourceFunctionIsWhatFlows) {
  for (Model model : {Model::K2400, Model::B2901A}) {
    TSmuInstrument smu(OptionsFor(model, 1e4));
    Ask(smu, ":SOUR:CURR 1e-4;:OUTP ON");
    EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), 0.0) << "a voltage source at 0 V";
    Ask(smu, ":SOUR:FUNC:MODE CURR");
    EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), 1e-4);
    Ask(smu, ":SOUR:FUNC:MODE VOLT");
    EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), 0.0);
  }
}

TEST(Cell, PotentialRisesSteeplyAfterSomeSecondsAtConstantCurrent) {
  TSmuInstrument smu(OptionsFor(Model::K2400));
  Ask(smu, "*RST;:SOUR:FUNC CURR;:SOUR:CURR 3e-6;:SENS:FUNC 'VOLT';:SENS:VOLT:PROT 10;:FORM:ELEM VOLT;:OUTP ON");
  Ask(smu, ":ARM:SOUR TIM;:ARM:TIM 0.25;:ARM:COUN 80");
  const std::vector<std::string> items = Items(Ask(smu, ":READ?"));
  ASSERT_EQ(items.size(), 80u);
  std::vector<double> volts;
  for (const std::string& item : items) volts.push_back(std::stod(item));
  std::size_t steepest = 1;
  for (std::size_t i = 1; i < volts.size(); ++i) {
    if (volts[i] - volts[i - 1] > volts[steepest] - volts[steepest - 1]) steepest = i;
  }
  const double seconds = 0.25 * static_cast<double>(steepest);
  EXPECT_GT(seconds, 2.0) << "a plateau first";
  EXPECT_LT(seconds, 15.0);
  EXPECT_LT(volts[steepest / 2] - volts[1], 0.15) << "flat on the plateau";
  EXPECT_GT(volts.back() - volts[steepest / 2], 0.3) << "then the transition";
}

TEST(Cell, AFreshCellEachTimeTheOutputGoesOn) {
  TSmuInstrument smu(OptionsFor(Model::K2400));
  Ask(smu, "*RST;:SOUR:FUNC CURR;:SOUR:CURR 3e-6;:SENS:FUNC 'VOLT';:FORM:ELEM VOLT;:OUTP ON");
  const double fresh = std::stod(Ask(smu, ":READ?"));
  smu.Advance(20.0);
  EXPECT_GT(std::stod(Ask(smu, ":READ?")) - fresh, 0.3);
  Ask(smu, ":OUTP OFF;:OUTP ON");
  EXPECT_NEAR(std::stod(Ask(smu, ":READ?")), fresh, 0.02);
}

}  // namespace
}  // namespace galvo::smusim
