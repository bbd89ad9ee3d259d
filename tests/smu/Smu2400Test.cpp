#include <gtest/gtest.h>

#include <cmath>

#include "smu/SmuBench.h"

namespace galvo::smutest {
namespace {

TEST(Smu2400, ClaimSetsAKnownStateInTheManualsOrder) {
  SmuBench bench;
  auto smu = bench.Make();
  ASSERT_TRUE(smu->VornIsReady()) << smu->Problem();
  const TModuleClaim claim = smu->ClaimAllModules("galvotrace test");
  ASSERT_EQ(claim.timer, SmuInstrument::kTimer) << claim.problem;
  const Script& s = *bench.script;
  ASSERT_EQ(s.Find("*RST"), s.Find("*IDN?") + 1);
  EXPECT_EQ(s.Find("*CLS"), s.Find("*RST") + 1);
  const int function = s.Find(":SOUR:FUNC CURR");
  ASSERT_GE(function, 0);
  EXPECT_LT(function, s.Find(":SOUR:CURR:MODE FIX"));
  EXPECT_LT(function, s.Find(":SOUR:CURR:RANG ", true));
  EXPECT_LT(function, s.Find(":SOUR:CURR 0.000000000E+00"));
  EXPECT_LT(s.Find(":SENS:FUNC:CONC OFF"), s.Find(":SENS:FUNC \"VOLT\""));
  EXPECT_GE(s.Find(":SENS:VOLT:PROT 1.000000000E+01"), 0);
  EXPECT_GE(s.Find(":SENS:VOLT:RANG ", true), 0);
  EXPECT_GE(s.Find(":FORM:ELEM VOLT,TIME,STAT"), 0);
  EXPECT_GE(s.Find(":FORM:DATA ASC"), 0);
  EXPECT_GE(s.Find(":SOUR:CLE:AUTO OFF"), 0);
  EXPECT_EQ(s.log.back(), ":SYST:ERR?");
  EXPECT_EQ(s.Find(":OUTP ON"), -1) << "the claim alone switches nothing on";
  EXPECT_EQ(smu->VornGetOwner(), "galvotrace test");

  PrepareCurrent(*smu, 3e-4);
  const int on = s.Find(":OUTP ON");
  ASSERT_GE(on, 0);
  EXPECT_TRUE(smu->OutputOn());
  EXPECT_LT(s.Find(":SOUR:CLE:AUTO OFF"), on);
  EXPECT_LT(s.Find(":SOUR:CURR 0.000000000E+00", false, s.Find(":SYST:ERR?")), on) << "a level before the output";
  EXPECT_GE(s.Find(":SYST:RSEN ON", false, on), 0) << "three electrodes: remote sense";
  // 300 uA on the 1 mA range: 0.3 V at the DAC.
  EXPECT_EQ(smu->VornRangeName(smu->VornGetRange()), "1 mA");
  EXPECT_EQ(s.log.back(), ":SOUR:CURR 3.000000000E-04");
  EXPECT_EQ(s.Find(":OUTP ON", false, on + 1), -1) << "switched on once";

  Release(*smu);
  EXPECT_FALSE(smu->OutputOn());
  EXPECT_EQ(s.Find(":OUTP OFF", false, on), static_cast<int>(s.log.size()) - 1);
  EXPECT_EQ(smu->VornGetOwner(), "");
}

TEST(Smu2400, OutputNeedsBothEnableAndMeasureMode) {
  SmuBench bench;
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  smu->VornEnable();
  EXPECT_FALSE(smu->OutputOn());
  smu->VornZeroMode();
  EXPECT_FALSE(smu->OutputOn());
  smu->VornMeasureMode();
  EXPECT_TRUE(smu->OutputOn());
  smu->VornDisable();
  EXPECT_FALSE(smu->OutputOn());
  EXPECT_EQ(bench.script->log.back(), ":OUTP OFF");
}

TEST(Smu2400, AnErrorAfterSetUpFailsTheClaimAndKeepsNoName) {
  SmuBench bench;
  bench.script->errors = {"-113,\"Undefined header\""};
  auto smu = bench.Make();
  const TModuleClaim claim = smu->ClaimAllModules("t");
  EXPECT_EQ(claim.timer, 0);
  EXPECT_TRUE(claim.instrumentRefused);  // the owners were free: the instrument is quoted
  EXPECT_NE(claim.problem.find("-113,\"Undefined header\""), std::string::npos) << claim.problem;
  EXPECT_EQ(smu->VornGetOwner(), "");
  EXPECT_EQ(smu->TimersFindFree(), 1);
  // Nothing flows from a set-up that was refused.
  smu->VornEnable();
  smu->VornMeasureMode();
  EXPECT_FALSE(smu->OutputOn());
  EXPECT_EQ(bench.script->Find(":OUTP ON"), -1);
}

TEST(Smu2400, TwoDriversOfOneAddressNeverBothHoldIt) {
  SmuBench bench;
  auto first = bench.Make();
  auto second = bench.Make();
  ASSERT_EQ(first->ClaimAllModules("first").timer, 1);
  const TModuleClaim claim = second->ClaimAllModules("second");
  EXPECT_EQ(claim.timer, 0);
  EXPECT_EQ(claim.problem, "");
  EXPECT_EQ(second->VornGetOwner(), "first");
  EXPECT_NE(second->SelfTest().find("in use by first"), std::string::npos);
  first.reset();
  EXPECT_EQ(second->ClaimAllModules("second").timer, 1) << "the destructor frees the names";
}

TEST(Smu2400, ZeroModeReadsZeroWithoutAQuery) {
  SmuBench bench;
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  smu->AdcSelectRangeFor(1, 2.0);
  smu->VornEnable();
  smu->VornZeroMode();
  smu->AdcStartConversion();
  EXPECT_EQ(smu->AdcReadVolts(), 0.0);
  EXPECT_EQ(smu->AdcReadRaw(), 32768);
  EXPECT_EQ(smu->AdcRawToVolts(32768.0), 0.0);
  EXPECT_EQ(bench.script->Find(":READ?"), -1);
}

TEST(Smu2400, ConversionsReadTheInstrumentOnItsRange) {
  SmuBench bench;
  bench.script->Reply(":READ?", ReadingText(1.234567, 10.0, 0));
  bench.script->Reply(":READ?", ReadingText(-5.0, 10.1, 8));
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3, 2.0);
  smu->AdcStartConversion();
  EXPECT_NEAR(smu->AdcReadVolts(), 1.234567, 1e-9);
  EXPECT_NEAR(smu->AdcRawToVolts(smu->AdcReadRaw()), 1.234567, 2.0 / 32768);
  EXPECT_EQ(smu->AdcReadRaw(), static_cast<std::uint16_t>(std::round((1.234567 / 2.0 + 1.0) * 32768.0)));
  smu->AdcStartConversion();  // beyond the range: clamped
  EXPECT_EQ(smu->AdcReadRaw(), 0);
  EXPECT_EQ(smu->AdcReadVolts(), -5.0);
}

TEST(Smu2400, BufferedRunArmsTheTimerAndHandsOutTheBuffer) {
  SmuBench bench;
  std::string data;
  const unsigned status[] = {0, 0, 8, 0, 65536};
  for (int i = 0; i < 5; ++i) data += (i ? "," : "") + ReadingText(0.1 * (i + 1), 100.0 + 0.002 * i, status[i]);
  bench.script->Reply(":TRAC:DATA?", data);
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  const TRunPlan plan = Plan(2e-3, 4, true);
  ASSERT_EQ(smu->RefusePlan(plan), "");
  const std::size_t before = bench.script->log.size();
  ASSERT_TRUE(smu->StartRun(plan)) << smu->Problem();
  const Script& s = *bench.script;
  const std::vector<std::string> run(s.log.begin() + static_cast<long>(before), s.log.end());
  const std::vector<std::string> expected = {":SENS:VOLT:NPLC 1.000000000E-02",
                                             ":SYST:AZER ONCE",
                                             ":SENS:VOLT:PROT 1.000000000E+01",
                                             ":SENS:VOLT:RANG 2.000000000E+00",
                                             ":SOUR:DEL 0",
                                             ":TRIG:DEL 0",
                                             ":ARM:SOUR TIM",
                                             ":ARM:TIM 2.000000000E-03",
                                             ":ARM:COUN 5",
                                             ":TRIG:SOUR IMM",
                                             ":TRIG:COUN 1",
                                             ":TRIG:DEL 0",
                                             ":SOUR:DEL 0",
                                             ":TRAC:FEED:CONT NEV",
                                             ":TRAC:CLE",
                                             ":TRAC:POIN 5",
                                             ":TRAC:FEED SENS",
                                             ":TRAC:TST:FORM ABS",
                                             ":TRAC:FEED:CONT NEXT",
                                             ":SYST:ERR?",
                                             ":INIT"};
  EXPECT_EQ(run, expected);

  const RunResult result = TakePoints(*smu, plan);
  ASSERT_EQ(result.readings.size(), 5u) << smu->Problem();
  EXPECT_GE(smu->RunElapsed(), 4 * 2e-3) << "asked only once the sweep was over";
  EXPECT_EQ(s.Count(":TRAC:DATA?"), 1);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(result.readings[i].volts, 0.1 * (i + 1), 1e-12);
    EXPECT_NEAR(result.readings[i].seconds, 0.002 * i, 1e-9);
    EXPECT_EQ(result.readings[i].compliance, status[i] != 0) << i;
  }
  const std::size_t ended = s.log.size();
  EXPECT_EQ(smu->EndRun(), "");
  EXPECT_EQ(s.log[ended], ":ABOR");
  EXPECT_EQ(s.log[ended + 1], ":OUTP OFF");
  EXPECT_FALSE(smu->OutputOn());
}

TEST(Smu2400, PacedRunAsksForEachPointWhenItIsDue) {
  SmuBench bench;
  for (int i = 0; i < 4; ++i) bench.script->Reply(":READ?", ReadingText(1.0 + i, 50.0 + 0.05 * i, 0));
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  const TRunPlan plan = Plan(0.05, 3, false);
  ASSERT_TRUE(smu->StartRun(plan)) << smu->Problem();
  EXPECT_EQ(bench.script->Find(":INIT"), -1);
  const RunResult result = TakePoints(*smu, plan);
  ASSERT_EQ(result.readings.size(), 4u) << smu->Problem();
  EXPECT_GE(smu->RunElapsed(), 3 * 0.05) << "point 3 is not read before its time";
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(result.readings[i].volts, 1.0 + i);
    EXPECT_NEAR(result.readings[i].seconds, 0.05 * i, 1e-9);
  }
  EXPECT_EQ(bench.script->Count(":READ?"), 4);
  EXPECT_EQ(smu->EndRun(), "");
}

TEST(Smu2400, DestructorSwitchesTheOutputOffAndClosesTheLink) {
  SmuBench bench;
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  PrepareCurrent(*smu, 1e-3);
  ASSERT_TRUE(smu->OutputOn());
  smu.reset();
  EXPECT_EQ(bench.script->log.back(), ":OUTP OFF");
  EXPECT_EQ(bench.script->closed, bench.script->opened);
  auto other = bench.Make();
  EXPECT_EQ(other->VornGetOwner(), "");
}

TEST(Smu2400, IdentityAndSelfTest) {
  SmuBench bench;
  bench.script->Reply("*TST?", "0");
  bench.script->Reply("*TST?", "1");
  auto smu = bench.Make();
  EXPECT_EQ(smu->Identity(), bench.script->idn);
  EXPECT_EQ(smu->SelfTest(), "passed");
  EXPECT_EQ(smu->SelfTest(), "failed (code 1)");
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1);
  EXPECT_NE(smu->SelfTest().find("in use"), std::string::npos);
  EXPECT_EQ(bench.script->Count("*TST?"), 2);
}

}  // namespace
}  // namespace galvo::smutest
