/*
 * Checks that the simulated instrument's range choices, names, full scales and raw codes agree
 * with one another. Most tests follow one path: a value is rounded to Real48, the instrument is
 * asked for the range's name, then told to select, and the number it reports is compared with that
 * name and full scale. These tests share a fixture that supplies a new instrument for each of
 * them, so no selected range carries over. The tests of code conversion and of rounding call free
 * functions and need no instrument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "SimTestSupport.h"
#include "core/Real48.h"
#include "drivers/sim/RangeTables.h"
#include "drivers/sim/Real48Rounding.h"

namespace galvo {
namespace {

using simtest::kIdeal;
using simtest::SimBench;
using simtest::StartCurrent;

// A comparison with NaN is false, so the tests below ask isnan first and expect the largest range
// for it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values on, just beside and between the full scales, both signs, and beyond.
// The program passes Real48 values; the tests compare with those.
const double kVolts[] = {0.0, 1e-6,   0.0999, 0.1, 0.1000001, 0.15, 0.2,   0.35, 0.5,  0.9999, 1.0,   1.0001, 1.6,
                         2.0, 2.0001, 3.0,    5.0, 7.5,       10.0, 10.01, 1e6,  -0.3, -2.0,   -12.0, kNaN};
const double kAmperes[] = {0.0,       1e-12, 1e-8, 1.0000001e-8, 5e-8, 1e-7, 5e-7, 1e-6, 2e-6,  1e-5,  1e-4,
                           1.0001e-4, 5e-4,  1e-3, 1e-2,         5e-2, 1e-1, 0.2,  10.0, -1e-6, -0.05, kNaN};

class InstrumentRanges : public ::testing::Test {
 protected:
  // Declared before the instrument, so it is built first and destroyed last.
  SimBench bench{kIdeal};
  std::unique_ptr<SimulatedInstrument> sim = bench.Make();
};

// The program shows the name AdcRangeNameFor gives and relies on AdcGetRange
// for the calibration entries, so both must be the same smallest covering range.
TEST_F(InstrumentRanges, AdcNamesTheRangeItSelects) {
  // The counter is wider than the 8-bit input number, so the loop would end even if the last input
  // were 255.
  for (unsigned input = sim->AdcFirstInput(); input <= sim->AdcLastInput(); ++input) {
    for (double typed : kVolts) {
      const double v = RoundDoubleToReal48(typed);
      SCOPED_TRACE(testing::Message() << "input " << input << ", " << v << " V");
      const auto in = static_cast<std::uint8_t>(input);
      // The name is asked before the range is selected, so it cannot simply echo the current
      // selection.
      const std::string name = sim->AdcRangeNameFor(in, v);
      sim->AdcSelectRangeFor(in, v);
      const std::uint8_t r = sim->AdcGetRange();
      EXPECT_EQ(sim->AdcGetInput(), input);
      EXPECT_EQ(name, sim->AdcRangeName(in, r));
      const double fs = sim->AdcRangeFullScale(in, r);
      if (std::isnan(v) || std::fabs(v) > 10.0) {
        EXPECT_EQ(r, sim->AdcLastRange());
      } else {
        EXPECT_GE(fs, std::fabs(v));
        // The range below must fall short: 1.0001 V takes range 4 (+-2 V) because range 3 (+-1 V)
        // does not cover it. At the first range r - 1 would name no range, hence the guard.
        if (r > sim->AdcFirstRange()) {
          EXPECT_LT(sim->AdcRangeFullScale(in, static_cast<std::uint8_t>(r - 1)), std::fabs(v));
        }
      }
    }
  }
}

TEST_F(InstrumentRanges, VornNamesTheRangeItSelectsAndTheDacReportsIt) {
  for (double typed : kAmperes) {
    const double a = RoundDoubleToReal48(typed);
    SCOPED_TRACE(testing::Message() << a << " A");
    const std::string name = sim->VornRangeNameFor(a);
    sim->VornSelectRangeFor(a);
    const std::uint8_t r = sim->VornGetRange();
    EXPECT_EQ(name, sim->VornRangeName(r));
    EXPECT_EQ(sim->DacGetRange(), r);
    EXPECT_EQ(sim->VornGetRangeFullScale(), sim->VornRangeFullScale(r));
    // The 0.1 A row comes here too: Real48 keeps 39 fraction bits and rounds 0.1 slightly up,
    // above the double 0.1. The expected range is the same either way.
    if (std::isnan(a) || std::fabs(a) > 0.1) {
      EXPECT_EQ(sim->VornGetRangeFullScale(), RoundDoubleToReal48(0.1));
    } else {
      EXPECT_GE(sim->VornGetRangeFullScale(), std::fabs(a));
      // Current ranges do not grow with their number (3 is 100 uA, 5 is 1 uA), so looking at the
      // neighbour is not enough; every covering range is compared.
      for (std::uint8_t other = sim->VornFirstRange(); other <= sim->VornLastRange(); ++other) {
        const double fs = sim->VornRangeFullScale(other);
        if (fs >= std::fabs(a)) {
          EXPECT_GE(fs, sim->VornGetRangeFullScale());
        }
      }
    }
  }
  for (std::uint8_t r = sim->VornFirstRange(); r <= sim->VornLastRange(); ++r) {
    sim->VornSetRange(r);
    EXPECT_EQ(sim->DacGetRange(), r);
    // A full scale counts as covered by its own range, not by the next larger one.
    EXPECT_EQ(sim->VornRangeNameFor(sim->VornRangeFullScale(r)), sim->VornRangeName(r));
  }
}

// The DAC's own output range is seen in what it can put out: beyond the
// named range's full scale the output clips there.
TEST_F(InstrumentRanges, DacNamesTheRangeItSelects) {
  struct Case {
    double span;
    const char* name;
    double fullScale;
  };
  // Each span lies below the full scale expected for it, except 50 V, which no range covers and
  // which takes the largest.
  const Case cases[] = {{1.1, "+-1.25 V", 1.25}, {2.0, "+-2.5 V", 2.5}, {4.0, "+-5 V", 5.0}, {50.0, "+-10 V", 10.0}};
  sim->VornSetRange(3);
  sim->VornMeasureMode();
  sim->VornEnable();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sim->DacRangeNameFor(c.span), c.name);
    sim->DacSelectRangeFor(c.span);
    sim->DacSetOutput(20.0);
    // One volt drives the full scale of the current range, so the quotient is the DAC's voltage:
    // 1.25 V gives 125 uA on the 100 uA range. The tolerance is one step of the 16-bit output.
    EXPECT_NEAR(sim->FlowingCurrent() / sim->VornGetRangeFullScale(), c.fullScale, c.fullScale / 32768.0);
  }
}

TEST_F(InstrumentRanges, NumbersAreConsecutiveAndNamedFirstToLast) {
  for (unsigned i = sim->AdcFirstInput(); i <= sim->AdcLastInput(); ++i)
    EXPECT_FALSE(sim->AdcInputName(static_cast<std::uint8_t>(i)).empty()) << i;
  EXPECT_EQ(sim->AdcInputName(static_cast<std::uint8_t>(sim->AdcLastInput() + 1)), "");
  for (unsigned r = sim->AdcFirstRange(); r <= sim->AdcLastRange(); ++r) {
    const auto range = static_cast<std::uint8_t>(r);
    EXPECT_FALSE(sim->AdcRangeName(2, range).empty()) << r;
    if (r > sim->AdcFirstRange()) {
      // The strict rise is what lets the test of the selected range look only at the range below.
      EXPECT_GT(sim->AdcRangeFullScale(2, range), sim->AdcRangeFullScale(2, static_cast<std::uint8_t>(r - 1)));
    }
  }
  EXPECT_EQ(sim->AdcRangeName(2, static_cast<std::uint8_t>(sim->AdcLastRange() + 1)), "");
  for (unsigned r = sim->VornFirstRange(); r <= sim->VornLastRange(); ++r) {
    EXPECT_FALSE(sim->VornRangeName(static_cast<std::uint8_t>(r)).empty()) << r;
    EXPECT_GT(sim->VornRangeFullScale(static_cast<std::uint8_t>(r)), 0.0);
  }
  // The calibration table holds entries 0..7 for both kinds of range.
  EXPECT_LE(sim->AdcLastRange(), 7);
  EXPECT_LE(sim->VornLastRange(), 7);
  EXPECT_EQ(sim->VornRangeName(static_cast<std::uint8_t>(sim->VornLastRange() + 1)), "");
}

// The values the program passes: 1 uA runs select for 0.5 uA, the potential
// calibration selects for 100 uA, a -1 .. 1 V axis selects for 2 V. Each is a
// Real48 and lands on the range of that very full scale.
TEST_F(InstrumentRanges, TheProgramsOwnValuesLandOnTheirRanges) {
  EXPECT_EQ(sim->VornRangeNameFor(static_cast<double>(*RoundToReal48(0.5e-6L))), "1 uA");
  EXPECT_EQ(sim->VornRangeNameFor(static_cast<double>(*RoundToReal48(1e-4L))), "100 uA");
  // Real48 rounds 1e-4 slightly down, so this double lies just above the stored full scale.
  // Compared unrounded, it would miss the 100 uA range.
  EXPECT_EQ(sim->VornRangeNameFor(1e-4), "100 uA");  // an unrounded double too
  sim->VornSelectRangeFor(1e-4);
  EXPECT_EQ(sim->VornGetRangeFullScale(), static_cast<double>(*RoundToReal48(1e-4L)));
  EXPECT_EQ(sim->AdcRangeNameFor(2, 2.0), "+-2 V");
  EXPECT_EQ(sim->AdcRangeNameFor(2, 0.1), "+-100 mV");
  EXPECT_EQ(sim->AdcRangeFullScale(2, 0), static_cast<double>(*RoundToReal48(0.1L)));
}

TEST(RawCodes, RoundTripWithinHalfAStepAndClipBeyondFullScale) {
  for (const RangeEntry& range : AdcRanges()) {
    const double fs = range.fullScale;
    const double step = fs / 32768.0;
    // The largest share is the voltage of the top code, 65535. A share of 1.0 would clip to that
    // code and be off by a whole step, not half.
    for (double share : {-1.0, -0.7311, -0.5, -1e-5, 0.0, 1e-5, 0.25, 0.9999, 1.0 - 1.0 / 32768.0}) {
      const double v = share * fs;
      const std::uint16_t code = VoltsToCode(v, fs);
      EXPECT_LE(std::fabs(CodeToVolts(code, fs) - v), step / 2 + 1e-15) << range.name << " " << v;
      EXPECT_EQ(VoltsToCode(CodeToVolts(code, fs), fs), code);
    }
    EXPECT_EQ(VoltsToCode(0.0, fs), 32768);
    EXPECT_EQ(VoltsToCode(-fs, fs), 0);
    // Zero sits at 32768, so full scale would need 65536, one more than 16 bits hold.
    EXPECT_EQ(VoltsToCode(fs, fs), 65535);
    EXPECT_EQ(VoltsToCode(-3 * fs, fs), 0);
    EXPECT_EQ(VoltsToCode(3 * fs, fs), 65535);
    EXPECT_DOUBLE_EQ(CodeToVolts(32768.5, fs), step / 2);  // a mean of codes keeps its fraction
  }
}

TEST_F(InstrumentRanges, ReadVoltsIsTheRawCodeConverted) {
  StartCurrent(*sim, 1e-6, 1.0);
  for (int i = 0; i < 5; ++i) {
    sim->AdcStartConversion();
    const std::uint16_t code = sim->AdcReadRaw();
    // Both reads follow a single conversion, so reading the raw code must not use it up.
    EXPECT_EQ(sim->AdcReadVolts(), sim->AdcRawToVolts(code));
    EXPECT_NEAR(sim->AdcReadVolts(), CodeToVolts(code, 1.0), 1e-11);
    // The delay is in milliseconds: the clock moves on 1 s between conversions.
    sim->TimersDelay(1000.0);
  }
}

// The fast rounding of the sampling loop must agree with the shared one.
TEST(Real48Rounding, AgreesWithTheSharedRounding) {
  // Real48 neighbours of 1.0 lie 2^-39 apart, so 1 + 2^-40 is an exact tie, as is 1 + 3 * 2^-40,
  // and the value 2^-52 lower falls just short of one. The run of f digits carries into the next
  // power of two, and the values near 2^-128 lie at the small end of the format.
  std::vector<double> values = {0.0,
                                1.0,
                                -1.0,
                                0.1,
                                0.01,
                                1e-4,
                                100.0,
                                1.0 + 0x1p-40,
                                -(1.0 + 0x1p-40),
                                1.0 + 0x1p-40 - 0x1p-52,
                                1.0 + 3 * 0x1p-40,
                                0x1.fffffffffffffp0,
                                0x1p-128,
                                0x1p-129,
                                0x1.8p-129,
                                1e30,
                                -7.25e-9};
  // The fixed seed makes the generator repeat its sequence. Magnitudes stay below 2^61, well
  // inside Real48's range, so the shared rounding has a result to dereference.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-2.0, 2.0);
  std::uniform_int_distribution<int> exponent(-60, 60);
  for (int i = 0; i < 2000; ++i) values.push_back(std::ldexp(mantissa(random), exponent(random)));
  for (double x : values) {
    const double shared = static_cast<double>(*RoundToReal48(x));
    // Compared exactly, since a difference in the last bit is what a wrong tie or carry produces;
    // hexfloat shows that bit.
    EXPECT_EQ(RoundDoubleToReal48(x), shared) << std::hexfloat << x;
  }
}

}  // namespace
}  // namespace galvo
