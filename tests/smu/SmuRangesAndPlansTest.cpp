#include <gtest/gtest.h>

#include <cmath>

#include "drivers/smu/SmuRunEngine.h"
#include "smu/SmuBench.h"

namespace galvo::smutest {
namespace {

struct ModelCase {
  const char* idn;
  const char* dialect;
};

const ModelCase kModels[] = {
    {"KEITHLEY INSTRUMENTS INC.,MODEL 2400,1234567,C30", ""},
    {"KEITHLEY INSTRUMENTS INC.,MODEL 2420,1234567,C30", ""},
    {"Agilent Technologies,B2901A,MY51140001,3.1.1221.5926", ""},
    {"Keysight Technologies,B2912A,MY51140001,3.4", "smu.dialect = b2900\n"},
};

TEST(SmuRanges, SelectionNamesAndFullScalesAgree) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.idn);
    SmuBench bench;
    bench.script->idn = m.idn;
    auto smu = bench.Make(m.dialect);
    ASSERT_TRUE(smu->VornIsReady()) << smu->Problem();
    ASSERT_GT(smu->VornLastRange(), 2);
    for (std::uint8_t r = 1; r <= smu->VornLastRange(); ++r)
      EXPECT_GT(smu->VornRangeFullScale(r), smu->VornRangeFullScale(r - 1)) << "range 0 is the smallest";
    for (const double amperes : {0.0, 3e-7, 1e-6, 1.1e-6, 4e-4, 0.1, 0.9, 2.5, 100.0}) {
      const std::string name = smu->VornRangeNameFor(amperes);
      smu->VornSelectRangeFor(amperes);
      const std::uint8_t r = smu->VornGetRange();
      EXPECT_EQ(name, smu->VornRangeName(r));
      EXPECT_EQ(smu->DacGetRange(), r);
      EXPECT_EQ(smu->VornGetRangeFullScale(), smu->VornRangeFullScale(r));
      const bool covers = smu->VornRangeFullScale(r) >= amperes;
      EXPECT_TRUE(covers || r == smu->VornLastRange()) << amperes;
      if (r > 0) {
        EXPECT_LT(smu->VornRangeFullScale(r - 1), amperes) << "not the smallest covering " << amperes;
      }
    }
    for (const double volts : {0.0, 0.15, -1.5, 2.0, 19.0, 1e4}) {
      const std::string name = smu->AdcRangeNameFor(SmuInstrument::kInput, volts);
      smu->AdcSelectRangeFor(SmuInstrument::kInput, volts);
      EXPECT_EQ(name, smu->AdcRangeName(SmuInstrument::kInput, smu->AdcGetRange()));
      const double fs = smu->AdcRangeFullScale(SmuInstrument::kInput, smu->AdcGetRange());
      EXPECT_TRUE(fs >= std::fabs(volts) || smu->AdcGetRange() == smu->AdcLastRange());
    }
    // Its one sense input answers to every input number, so the input a
    // card's settings keep still sets a run's measure range.
    smu->AdcSelectRangeFor(2, 19.0);
    EXPECT_EQ(smu->AdcRangeFullScale(2, smu->AdcGetRange()), 20.0);
    EXPECT_EQ(smu->AdcInputName(2), smu->AdcInputName(SmuInstrument::kInput));
    EXPECT_EQ(smu->AdcRangeName(SmuInstrument::kInput, smu->AdcLastRange() + 1), "");
    EXPECT_EQ(smu->VornRangeFullScale(smu->VornLastRange() + 1), 0.0);
  }
}

TEST(SmuRanges, NamesReadAsTheUserWritesThem) {
  SmuBench bench;
  bench.script->idn = "KEITHLEY INSTRUMENTS INC.,MODEL 2400,4124010,C30";  // "2401" in the serial number
  auto smu = bench.Make();
  ASSERT_TRUE(smu->VornIsReady());
  EXPECT_EQ(smu->VornRangeName(0), "1 uA");
  EXPECT_EQ(smu->VornRangeName(1), "10 uA");
  EXPECT_EQ(smu->VornRangeName(smu->VornLastRange()), "1 A");
  EXPECT_EQ(smu->AdcRangeName(1, 0), "+-200 mV");
  EXPECT_EQ(smu->AdcRangeName(1, smu->AdcLastRange()), "+-200 V");
  EXPECT_EQ(smu->AdcGetName(), "SMU 2400");
}

struct PlanCase {
  const char* name;
  const char* idn;
  TRunPlan plan;
  double secondsPerByte;
  const char* refusal;  // a part of the refusal; "" when the plan fits
};

TRunPlan WithLimits(TRunPlan plan, double above, double below) {
  plan.limitAbove = above;
  plan.limitBelow = below;
  return plan;
}

TEST(SmuModels, TheReplysModelFieldChoosesTheModel) {
  EXPECT_EQ(FamilyFromIdentity("KEITHLEY INSTRUMENTS INC.,MODEL 2450,04096331,1.6.4c"), SmuFamily::K2400);
  EXPECT_EQ(FamilyFromIdentity("Keysight Technologies,B2902B,MY1,5.0"), SmuFamily::B2900);
  EXPECT_EQ(FamilyFromIdentity("ACME,DMM B2900 compatible,1,1"), std::nullopt);
  EXPECT_EQ(FamilyFromIdentity("KEITHLEY INSTRUMENTS,MODEL 2000,1,1"), std::nullopt);
  EXPECT_EQ(ModelFor(SmuFamily::K2400, "KEITHLEY INSTRUMENTS INC.,MODEL 2420,2401,C30").name, "2420");
  EXPECT_EQ(ModelFor(SmuFamily::K2400, "KEITHLEY INSTRUMENTS INC.,MODEL 2420,2401,C30").currentRanges.back(), 3.0);
  EXPECT_EQ(ModelFor(SmuFamily::K2400, "KEITHLEY INSTRUMENTS INC.,MODEL 2401,1,C30").maxCompliance, 21.0);
  EXPECT_NEAR(ModelFor(SmuFamily::B2900, "Keysight Technologies,B2912A,MY1,3.4").currentRanges.front(), 1e-8, 1e-19);
}

// The plan of a run that follows a programme changing its current, up to `largest`.
TRunPlan Programme(TRunPlan plan, double largest) {
  plan.currentChanges = true;
  plan.largestCurrent = largest;
  return plan;
}

// A fast run's programme with the current of each of its `readings`.
TRunPlan WithLevels(TRunPlan plan, int readings) {
  plan.levels.assign(static_cast<std::size_t>(readings), plan.largestCurrent);
  return plan;
}

// A programme with a step that ends "until" a potential.
TRunPlan Until(TRunPlan plan) {
  plan.watchesPotential = true;
  return plan;
}

TEST(SmuPlans, RefusedWhereTheInstrumentCannot) {
  const char* k2400 = "KEITHLEY INSTRUMENTS INC.,MODEL 2400,1,C30";
  const char* b2901 = "Agilent Technologies,B2901A,MY1,3.1";
  const PlanCase cases[] = {
      {"2400 buffer holds 2500", k2400, Plan(2e-3, 2499, true), 0.0, ""},
      {"2400 buffer too small", k2400, Plan(2e-3, 2500, true), 0.0,
       "The 2400 keeps at most 2500 readings in its buffer: at 2 ms a point, a time axis of at most 4.998 s fits."},
      {"B2900 buffer holds it", b2901, Plan(2e-3, 2500, true), 0.0, ""},
      {"B2900 buffer too small", b2901, Plan(2e-3, 100000, true), 0.0, "at most 100000 readings"},
      {"2400 period too short", k2400, Plan(1e-3, 100, true), 0.0, "a period of at least 1.3 ms fits"},
      {"2400 at its fastest", k2400, Plan(1.4e-3, 100, true), 0.0, ""},
      {"B2900 far faster", b2901, Plan(1e-4, 100, true), 0.0, ""},
      {"paced on a slow line", k2400, Plan(20e-3, 100, false), 10.0 / 9600.0, "with the query and its reply"},
      {"paced on the network", k2400, Plan(20e-3, 100, false), 0.0, ""},
      {"current beyond the 2400", k2400, Plan(1.0, 10, false, 1.2), 0.0, "sources at most 1.05 A"},
      {"current the B2900 has", b2901, Plan(1.0, 10, false, 1.2), 0.0, ""},
      {"limits beyond compliance", k2400, WithLimits(Plan(1.0, 10, false), 250.0, -1.0), 0.0,
       "limits the voltage to at most 210 V"},
      {"limits within it", k2400, WithLimits(Plan(1.0, 10, false), 150.0, -1.0), 0.0, ""},
      {"no points", k2400, Plan(1.0, -1, false), 0.0, "without points"},
      // A fast run's programme is the instrument's list, one level a reading.
      {"programme in a fast run", k2400, WithLevels(Programme(Plan(2e-3, 440, true), 1e-3), 441), 0.0, ""},
      {"2400 list at its length", k2400, WithLevels(Programme(Plan(2e-3, 2499, true), 1e-3), 2500), 0.0, ""},
      {"2400 list too long", k2400, WithLevels(Programme(Plan(2e-3, 3000, true), 1e-3), 2501), 0.0,
       "The 2400 takes at most 2500 levels in its source list, one for each reading of a fast run that follows a "
       "programme: at 2 ms a point, a programme or time axis of at most 4.998 s fits"},
      {"B2900 list too long", b2901, WithLevels(Programme(Plan(2e-3, 3000, true), 1e-3), 2501), 0.0,
       "takes at most 2500 levels in its source list"},
      {"programme ending before the axis", b2901, WithLevels(Programme(Plan(2e-3, 16000, true), 1e-3), 2500), 0.0, ""},
      {"B2900 list at its fastest", b2901, WithLevels(Programme(Plan(7e-5, 100, true), 1e-3), 101), 0.0,
       "a period of at least 0.078 ms fits"},
      {"B2900 without a list as fast", b2901, Plan(7e-5, 100, true), 0.0, ""},
      {"programme without its levels", k2400, Programme(Plan(2e-3, 100, true), 1e-3), 0.0,
       "without the current of each reading"},
      // "until" is decided on each reading, which a list cannot wait for.
      {"until in a fast run", k2400, Until(Programme(Plan(2e-3, 100, true), 1e-3)), 0.0,
       "so no step can end when the potential passes its \"until\": a programme with \"until\" runs at a period "
       "of 10 ms or more"},
      {"until at one current in a fast run", b2901, Until(Plan(2e-3, 100, true)), 0.0, "\"until\""},
      {"until paced", k2400, Until(Programme(Plan(20e-3, 100, false), 1e-3)), 0.0, ""},
      {"programme paced", k2400, Programme(Plan(20e-3, 100, false), 1e-3), 0.0, ""},
      {"programme's largest beyond the 2400", k2400, Programme(Plan(1.0, 10, false, 1e-3), 1.2), 0.0,
       "sources at most 1.05 A"},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmuBench bench;
    bench.script->idn = c.idn;
    bench.script->secondsPerByte = c.secondsPerByte;
    auto smu = bench.Make();
    const std::string refusal = smu->RefusePlan(c.plan);
    if (std::string(c.refusal).empty()) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
  }
}

TEST(SmuPlans, MeasuringConditionsFollowThePlan) {
  const TSmuModel k2400 = ModelFor(SmuFamily::K2400, "MODEL 2400");
  const TSmuRunSettings fast = SmuRunSettingsFor(k2400, Plan(2e-3, 100, true), 10.0);
  EXPECT_DOUBLE_EQ(fast.nplc, 0.01);
  EXPECT_FALSE(fast.autoZero);
  EXPECT_LE(ReadingSeconds(k2400, fast.nplc, fast.autoZero), 2e-3);
  const TSmuRunSettings slow = SmuRunSettingsFor(k2400, Plan(10.0, 100, false), 10.0);
  EXPECT_DOUBLE_EQ(slow.nplc, 10.0);
  EXPECT_TRUE(slow.autoZero);
  const TSmuRunSettings medium = SmuRunSettingsFor(k2400, Plan(0.5, 100, false), 10.0);
  EXPECT_LE(ReadingSeconds(k2400, medium.nplc, medium.autoZero), 0.4 * 0.5);
  EXPECT_GT(medium.nplc, 0.01);
  EXPECT_DOUBLE_EQ(medium.measureRange, 2.0);
  EXPECT_DOUBLE_EQ(medium.compliance, 10.0);

  const TSmuRunSettings limited = SmuRunSettingsFor(k2400, WithLimits(Plan(1.0, 10, false), 1.0, -2.0), 10.0);
  EXPECT_DOUBLE_EQ(limited.compliance, 1.05 * 2.0 + 0.05);
  const TSmuRunSettings capped = SmuRunSettingsFor(k2400, WithLimits(Plan(1.0, 10, false), 50.0, -1.0), 10.0);
  EXPECT_DOUBLE_EQ(capped.compliance, 10.0);
}

}  // namespace
}  // namespace galvo::smutest
