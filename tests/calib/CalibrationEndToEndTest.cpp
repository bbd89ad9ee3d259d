// Calibrating the simulated instrument as a user does, on the virtual clock,
// with its seeded offset and gain errors and its noise: the potential
// calibration on the 10 kOhm resistor with the external voltmeter's
// readings, the current calibration on the resistors the dialog suggests,
// "vorn.cal" saved, the program started again; then runs on the 10 kOhm
// resistor read R x I within what averaging and the DAC's steps allow, where
// before they were off by the instrument's errors.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drivers/sim/RangeTables.h"
#include "drivers/sim/Real48Rounding.h"
#include "support/CalibrationUser.h"
#include "support/StateAccess.h"

namespace galvo::testing {
namespace {

constexpr double kOhms = 10000.0;

// A current whose potential across 10 kOhm is 80 % of an ADC range (the
// run picks the range for twice the axis), covering the current ranges
// 10 uA, 100 uA and 1 mA.
struct TRunCase {
  const char* current;
  const char* axisMin;
  const char* axisMax;
  int adcRange;
  int currentRange;
};
constexpr TRunCase kRuns[] = {
    {"8 uA", "-50", "50 mV", 0, 4}, {"40 uA", "-250", "250 mV", 2, 3}, {"80 uA", "-0.5", "0.5 V", 3, 3},
    {"160 uA", "-1", "1 V", 4, 3},  {"400 uA", "-2.5", "2.5 V", 5, 2}, {"800 uA", "-5", "5 V", 6, 2},
};
const std::vector<int> kAdcRanges{0, 2, 3, 4, 5, 6};
const std::vector<int> kCurrentRanges{4, 3, 2};

// What the uncalibrated instrument reads: the current source's error on its
// range, the DAC's step, then the ADC range's gain and offset.
double UncalibratedReading(const SimulatedInstrument& sim, const TResistorRun& run) {
  const InstrumentErrors& e = sim.errors();
  const auto c = static_cast<std::size_t>(run.currentRange);
  const auto a = static_cast<std::size_t>(run.adcRange);
  const double fullScale = VornRanges()[c].fullScale;
  const double dacRange = DacRanges()[1].fullScale;  // +-2.5 V, the runs' span
  const double dac = CodeToVolts(VoltsToCode(RoundDoubleToReal48(run.amperes / fullScale), dacRange), dacRange);
  const double flowing = fullScale * (e.currentGain[c] * dac + e.currentOffset[c]);
  return kOhms * flowing * e.adcGain[a] + e.adcOffset[a];
}

TEST(CalibrationEndToEnd, ResistorRunsReadRTimesIOnlyAfterBothCalibrations) {
  TSimulatedProgram program(ResistorSettings(kOhms));
  std::vector<TResistorRun> before;
  for (const TRunCase& c : kRuns) {
    before.push_back(RunOnResistor(program, c.current, c.axisMin, c.axisMax));
    const TResistorRun& run = before.back();
    ASSERT_EQ(run.points, 101u) << c.current;
    ASSERT_EQ(run.adcRange, c.adcRange) << c.current;
    ASSERT_EQ(run.currentRange, c.currentRange) << c.current;
    // Off by exactly the seeded errors, within the run's own noise.
    EXPECT_NEAR(run.mean, UncalibratedReading(*program.sim, run), 4 * 0.2e-3 / std::sqrt(run.conversions) + 1e-7)
        << c.current;
  }

  ASSERT_TRUE(CalibratePotential(program, kAdcRanges, /*typeVoltmeter=*/true));
  ASSERT_TRUE(CalibrateCurrent(program, kCurrentRanges));
  ASSERT_EQ(std::filesystem::file_size(program.directory / "vorn.cal"), 384u);
  program.Restart();

  for (std::size_t i = 0; i < std::size(kRuns); ++i) {
    const TResistorRun after = RunOnResistor(program, kRuns[i].current, kRuns[i].axisMin, kRuns[i].axisMax);
    const double ideal = kOhms * after.amperes;
    const double sigma = ExpectedResidualSigma(*program.sim, after, kOhms).Total();
    EXPECT_LE(std::fabs(after.mean - ideal), 3 * sigma) << kRuns[i].current << ": calibrated";
    EXPECT_GE(std::fabs(before[i].mean - ideal), 10 * sigma) << kRuns[i].current << ": the errors were plain";
  }
}

// The Range step drives the resistor with the galvanostat's own current
// error; only the voltmeter's reading keeps that error out of the gain.
TEST(CalibrationEndToEnd, TheVoltmeterKeepsTheCurrentSourceErrorOutOfThePotentialGain) {
  constexpr int kRange = 3;  // +-1 V: 0.8 V from 80 uA on the 100 uA range
  const auto gainAfter = [](bool typeVoltmeter, double& expectedTrue, double& expectedAbsorbed) {
    TSimulatedProgram program(ResistorSettings(kOhms));
    EXPECT_TRUE(CalibratePotential(program, {kRange}, typeVoltmeter, /*save=*/false));
    const InstrumentErrors& e = program.sim->errors();
    const double fullScale = VornRanges()[3].fullScale;
    const double dacRange = DacRanges()[1].fullScale;
    const double dac = CodeToVolts(VoltsToCode(0.8, dacRange), dacRange);
    const double across = kOhms * fullScale * (e.currentGain[3] * dac + e.currentOffset[3]);
    expectedTrue = 1.0 / e.adcGain[kRange];
    expectedAbsorbed = 0.8 / (across * e.adcGain[kRange]);
    return static_cast<double>(StateOf(program.window()).calibration.PotentialGain[kRange].Value());
  };
  double trueGain = 0, absorbed = 0;
  const double withVoltmeter = gainAfter(true, trueGain, absorbed);
  EXPECT_NEAR(withVoltmeter, trueGain, 2e-5);
  const double expectedOnly = gainAfter(false, trueGain, absorbed);
  EXPECT_NEAR(expectedOnly, absorbed, 2e-5);
  EXPECT_GT(std::fabs(expectedOnly - trueGain), 1e-3) << "the current source's error is plain in the gain";
}

}  // namespace
}  // namespace galvo::testing
