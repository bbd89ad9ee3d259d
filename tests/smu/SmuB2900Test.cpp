#include <gtest/gtest.h>

#include "smu/SmuBench.h"

namespace galvo::smutest {
namespace {

constexpr const char* kB2901 = "Agilent Technologies,B2901A,MY51140001,3.1.1221.5926";

struct B2900Bench : SmuBench {
  B2900Bench() { script->idn = kB2901; }
};

TEST(SmuB2900, ChosenFromItsIdentityAndSetUpInItsOwnCommands) {
  B2900Bench bench;
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1) << smu->Problem();
  EXPECT_EQ(smu->AdcGetName(), "SMU B2901");
  EXPECT_EQ(smu->VornRangeName(0), "100 nA");
  EXPECT_EQ(smu->VornRangeName(smu->VornLastRange()), "3 A");
  const Script& s = *bench.script;
  const int function = s.Find(":SOUR:FUNC:MODE CURR");
  ASSERT_GE(function, 0);
  EXPECT_LT(function, s.Find(":SOUR:CURR 0.000000000E+00"));
  EXPECT_LT(function, s.Find(":SOUR:CURR:RANG ", true));
  EXPECT_GE(s.Find(":SOUR:CURR:RANG:AUTO OFF"), 0);
  EXPECT_GE(s.Find(":SENS:VOLT:RANG:AUTO OFF"), 0);
  EXPECT_LT(s.Find(":SENS:FUNC:OFF \"CURR\""), s.Find(":SENS:FUNC \"VOLT\""));
  EXPECT_GE(s.Find(":FORM:ELEM:SENS VOLT,TIME,STAT"), 0);
  EXPECT_GE(s.Find(":OUTP:OFF:AUTO OFF"), 0);
  EXPECT_EQ(s.Find(":SOUR:CLE:AUTO OFF"), -1) << "a 2400 command";
  EXPECT_EQ(s.log.back(), ":SYST:ERR?");

  PrepareCurrent(*smu, 2e-3);
  EXPECT_GE(s.Find(":SENS:REM ON"), 0);
  EXPECT_GE(s.Find(":OUTP ON"), 0);
}

TEST(SmuB2900, ConversionsAreSpotMeasurements) {
  B2900Bench bench;
  bench.script->Reply(":MEAS?", "+7.500000E-01,+1.000000E+01,+1.000000E+00");
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  smu->AdcStartConversion();
  EXPECT_EQ(smu->AdcReadVolts(), 0.75);
  EXPECT_EQ(bench.script->Find(":READ?"), -1);
}

TEST(SmuB2900, BufferedRunOnItsAcquireTimerSwitchesItselfOff) {
  B2900Bench bench;
  const int points = 3000;  // more than a 2400 keeps
  std::string data;
  for (int i = 0; i < points; ++i) data += (i ? "," : "") + ReadingText(1e-3 * i, 5.0 + 1e-3 * i, i == 7 ? 2 : 1);
  bench.script->Reply(":FETC:ARR?", data);
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  const TRunPlan plan = Plan(1e-3, points - 1, true);
  ASSERT_EQ(smu->RefusePlan(plan), "");
  ASSERT_TRUE(smu->StartRun(plan)) << smu->Problem();
  const Script& s = *bench.script;
  EXPECT_GE(s.Find(":TRIG:ACQ:SOUR TIM"), 0);
  EXPECT_GE(s.Find(":TRIG:ACQ:TIM 1.000000000E-03"), 0);
  EXPECT_GE(s.Find(":TRIG:ACQ:COUN 3000"), 0);
  const int autoOff = s.Find(":OUTP:OFF:AUTO ON");
  ASSERT_GE(autoOff, 0);
  EXPECT_LT(autoOff, s.Find(":INIT:ACQ"));
  EXPECT_EQ(s.log.back(), ":INIT:ACQ");
  EXPECT_EQ(s.Find(":ARM:SOUR TIM"), -1) << "a 2400 command";

  const RunResult result = TakePoints(*smu, plan);
  ASSERT_EQ(static_cast<int>(result.readings.size()), points) << smu->Problem();
  EXPECT_GE(smu->RunElapsed(), (points - 1) * 1e-3);
  for (int i : {0, 7, 1234, points - 1}) {
    EXPECT_NEAR(result.readings[i].volts, 1e-3 * i, 1e-12);
    EXPECT_NEAR(result.readings[i].seconds, 1e-3 * i, 1e-9);
    EXPECT_EQ(result.readings[i].compliance, i == 7) << "status bit 1 is compliance, bit 0 the current source";
  }
  const std::size_t ended = s.log.size();
  EXPECT_EQ(smu->EndRun(), "");
  EXPECT_EQ(s.log[ended], ":ABOR:ACQ");
  EXPECT_EQ(s.log[ended + 1], ":OUTP OFF");
  EXPECT_GE(s.Find(":OUTP:OFF:AUTO OFF", false, static_cast<int>(ended)), 0);
}

TEST(SmuB2900, PacedRunAndATimeOut) {
  B2900Bench bench;
  bench.script->Reply(":MEAS?", "+1.0E+00,+3.0E+00,+1.0E+00");
  bench.script->Reply(":MEAS?", "+2.0E+00,+3.5E+00,+5.0E+00");
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  const TRunPlan plan = Plan(0.5, 2, false);
  ASSERT_TRUE(smu->StartRun(plan));
  const RunResult result = TakePoints(*smu, plan);
  ASSERT_EQ(result.readings.size(), 2u);
  EXPECT_DOUBLE_EQ(result.readings[1].seconds, 0.5);
  EXPECT_TRUE(result.readings[1].compliance);
  EXPECT_EQ(result.last, ReadingStep::Failed);
  EXPECT_NE(smu->Problem().find("The B2901 at tcp:192.0.2.7:5025: no reply to :MEAS? within"), std::string::npos)
      << smu->Problem();
}

}  // namespace
}  // namespace galvo::smutest
