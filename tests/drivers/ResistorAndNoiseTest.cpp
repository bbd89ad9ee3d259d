#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SimTestSupport.h"

namespace galvo {
namespace {

using simtest::MeanReading;
using simtest::SimBench;

double Deviation(const std::vector<double>& xs) {
  double mean = 0.0;
  for (double x : xs) mean += x;
  mean /= static_cast<double>(xs.size());
  double sum = 0.0;
  for (double x : xs) sum += (x - mean) * (x - mean);
  return std::sqrt(sum / static_cast<double>(xs.size() - 1));
}

// With a reference resistor the potential input reads I R, where I is what
// the imperfect galvanostat really drives and the reading carries the ADC
// range's own offset and gain: exactly what the calibrations measure.
TEST(ResistorLoad, ReadsTheTrueCurrentTimesTheResistance) {
  SimBench bench{"load = resistor\nresistor = 10000\nnoise = 0.05\n"};
  auto sim = bench.Make(42);
  const InstrumentErrors& e = sim->errors();
  struct Case {
    std::uint8_t currentRange;
    double dacVolts;
    double adcSpan;
  };
  // 100 uA range at 0.8 V and 1.6 V (the potential calibration's test
  // points), zero command (its offset), and 10 uA, 1 uA ranges.
  const Case cases[] = {{3, 0.8, 1.0}, {3, 1.6, 2.0}, {3, 0.0, 0.1}, {4, 1.0, 0.2}, {5, -1.0, 0.1}};
  sim->DacSelectRangeFor(2.0);
  sim->VornMeasureMode();
  sim->VornEnable();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << int(c.currentRange) << ", " << c.dacVolts << " V");
    sim->VornSetRange(c.currentRange);
    sim->DacSetOutput(c.dacVolts);
    sim->AdcSelectRangeFor(kPotentialInput, c.adcSpan);
    const std::uint8_t r = sim->AdcGetRange();
    const double fs = sim->VornRangeFullScale(c.currentRange);
    const double amperes = fs * (e.currentGain[c.currentRange] * c.dacVolts + e.currentOffset[c.currentRange]);
    EXPECT_NEAR(sim->FlowingCurrent(), amperes, fs * 1e-4);  // the DAC's 16 bits
    const double expected = amperes * 10000.0 * e.adcGain[r] + e.adcOffset[r];
    EXPECT_NEAR(MeanReading(*sim, 2000), expected, 2e-5 + std::fabs(expected) * 1e-4);
  }
}

// A cell resting at 0.3 V: zero mode shows only the ADC's own offset.
TEST(InputSwitching, ZeroModeGroundsTheInputAndTheMonitorShowsTheCurrent) {
  SimBench bench{"rest_potential = 0.3\ne0 = 0.5\nnoise = 0.05\n"};
  auto sim = bench.Make(3);
  const InstrumentErrors& e = sim->errors();
  sim->VornSetRange(3);
  sim->DacSelectRangeFor(2.0);
  sim->DacSetOutput(1.0);
  sim->VornMeasureMode();
  sim->VornZeroMode();
  sim->VornEnable();
  for (std::uint8_t r = sim->AdcFirstRange(); r <= sim->AdcLastRange(); ++r) {
    sim->AdcSelectRange(kPotentialInput, r);
    // Where the step outgrows the noise the mean keeps a part of a step.
    EXPECT_NEAR(MeanReading(*sim, 1000), e.adcOffset[r], 2e-5 + sim->AdcRangeFullScale(kPotentialInput, r) / 65536)
        << int(r);
  }
  EXPECT_EQ(sim->FlowingCurrent(), 0.0);
  sim->VornDisable();
  sim->VornMeasureMode();  // open circuit: the rest potential
  sim->AdcSelectRange(kPotentialInput, 2);
  EXPECT_NEAR(MeanReading(*sim, 1000), 0.3 * e.adcGain[2] + e.adcOffset[2], 2e-5);
  sim->VornEnable();
  sim->AdcSelectRangeFor(kCurrentMonitorInput, 2.0);
  EXPECT_NEAR(MeanReading(*sim, 1000), (e.currentGain[3] + e.currentOffset[3]) * e.adcGain[4] + e.adcOffset[4], 1e-4);
  sim->AdcSelectRangeFor(3, 2.0);  // a free input
  EXPECT_NEAR(MeanReading(*sim, 1000), e.adcOffset[4], 2e-5);
}

TEST(ResistorLoad, TheOutputStopsAtTheCompliance) {
  SimBench bench{"load = resistor\nresistor = 1e6\nnoise = 0\nerrors = no\n"};
  auto sim = bench.Make();
  sim->VornSetRange(3);  // 100 uA through 1 Mohm would need 100 V
  sim->DacSelectRangeFor(2.0);
  sim->VornMeasureMode();
  sim->VornEnable();
  sim->DacSetOutput(1.0);
  sim->AdcSelectRangeFor(kPotentialInput, 20.0);
  EXPECT_NEAR(MeanReading(*sim, 10), 10.0, 1e-3);
  sim->DacSetOutput(-1.0);
  EXPECT_NEAR(MeanReading(*sim, 10), -10.0, 1e-3);
}

class ConversionNoise : public ::testing::Test {
 protected:
  static std::vector<std::uint16_t> Codes(SimulatedInstrument& sim, int n) {
    std::vector<std::uint16_t> codes;
    for (int i = 0; i < n; ++i) {
      sim.AdcStartConversion();
      codes.push_back(sim.AdcReadRaw());
    }
    return codes;
  }
  // The +-1 V range: its step (30 uV) is small beside the noise.
  static void Ground(SimulatedInstrument& sim) {
    sim.VornZeroMode();
    sim.AdcSelectRange(kPotentialInput, 3);
  }
};

TEST_F(ConversionNoise, TheSameSeedRepeatsTheSameNoise) {
  SimBench bench{""};
  auto a = bench.Make(11), b = bench.Make(11), c = bench.Make(12);
  Ground(*a);
  Ground(*b);
  Ground(*c);
  const auto codes = Codes(*a, 500);
  EXPECT_EQ(codes, Codes(*b, 500));
  EXPECT_NE(codes, Codes(*c, 500));
  EXPECT_NE(a->errors().adcOffset, c->errors().adcOffset);
}

// About 0.2 mV per conversion; a mean of n conversions scatters 1/sqrt(n) as much.
TEST_F(ConversionNoise, AveragingLowersItAsTheSquareRootOfTheCount) {
  SimBench bench{""};
  auto sim = bench.Make(5);
  Ground(*sim);
  for (int n : {1, 16, 256}) {
    std::vector<double> means;
    for (int k = 0; k < 400; ++k) means.push_back(MeanReading(*sim, n));
    const double expected = 0.2e-3 / std::sqrt(n);
    EXPECT_NEAR(Deviation(means), expected, 0.15 * expected + 2e-6) << n;
  }
}

TEST_F(ConversionNoise, NoiseZeroGivesOneCode) {
  SimBench bench{"noise = 0\n"};
  auto sim = bench.Make(5);
  Ground(*sim);
  const auto codes = Codes(*sim, 100);
  for (std::uint16_t code : codes) EXPECT_EQ(code, codes[0]);
}

}  // namespace
}  // namespace galvo
