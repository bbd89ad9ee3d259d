// A fast run that follows a programme: both command sets start the timer's
// readings with the programme's levels in the instrument's list, in pieces
// the 2400 takes, and end by going back to the fixed level; the driver sends
// each setpoint as exactly the level DacSetOutput sends for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "smu/SmuBench.h"

namespace galvo::smutest {
namespace {

using Lines = std::vector<std::string>;

Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Lines K2400Timer(const std::string& count) {
  return {":ARM:SOUR TIM",
          ":ARM:TIM 1.500000000E-03",
          ":ARM:COUN " + count,
          ":TRIG:SOUR IMM",
          ":TRIG:COUN 1",
          ":TRIG:DEL 0",
          ":SOUR:DEL 0",
          ":TRAC:FEED:CONT NEV",
          ":TRAC:CLE",
          ":TRAC:POIN " + count,
          ":TRAC:FEED SENS",
          ":TRAC:TST:FORM ABS",
          ":TRAC:FEED:CONT NEXT",
          ":INIT"};
}

Lines B2900Acquire(const std::string& count, const std::string& delay, const std::string& start) {
  return {":ARM:ACQ:COUN 1",         ":ARM:ACQ:DEL 0",         ":TRIG:ACQ:SOUR TIM", ":TRIG:ACQ:TIM 1.500000000E-03",
          ":TRIG:ACQ:COUN " + count, ":TRIG:ACQ:DEL " + delay, ":OUTP:OFF:AUTO ON",  start};
}

struct SweepCase {
  const char* name;
  SmuFamily family;
  TSmuSweep sweep;
  Lines expected;
};

TEST(SmuDialects, StartAFastRunWithAndWithoutAList) {
  const TSmuSweep fixed{5, 1.5e-3, {}, 0.0};
  const TSmuSweep list{3, 1.5e-3, {1e-5, 1e-5, -1e-5}, 2e-5};
  const Lines levels = {":SOUR:LIST:CURR 1.000000000E-05,1.000000000E-05,-1.000000000E-05", ":SOUR:SWE:RANG FIX",
                        ":SOUR:CURR:MODE LIST"};
  const SweepCase cases[] = {
      {"2400 at one current", SmuFamily::K2400, fixed, K2400Timer("5")},
      // One cycle each arm event: the list steps on with every one.
      {"2400 through its list", SmuFamily::K2400, list, Join(levels, K2400Timer("3"))},
      {"B2900 at one current", SmuFamily::B2900, fixed, B2900Acquire("5", "0", ":INIT:ACQ")},
      // The transient steps on its own timer, the reading a moment after it;
      // one :INIT starts both.
      {"B2900 through its list", SmuFamily::B2900, list,
       Join(Join(levels, {":ARM:TRAN:COUN 1", ":ARM:TRAN:DEL 0", ":TRIG:TRAN:SOUR TIM",
                          ":TRIG:TRAN:TIM 1.500000000E-03", ":TRIG:TRAN:COUN 3", ":TRIG:TRAN:DEL 0"}),
            B2900Acquire("3", "2.000000000E-05", ":INIT"))},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeSmuDialect(c.family)->StartBuffered(c.sweep), c.expected);
  }
}

TEST(SmuDialects, AListGoesOutAHundredLevelsACommand) {
  std::vector<double> levels(250, 2e-6);
  levels[99] = -1e-6;
  levels[100] = 3e-6;
  for (const SmuFamily family : {SmuFamily::K2400, SmuFamily::B2900}) {
    const Lines sent = MakeSmuDialect(family)->StartBuffered(TSmuSweep{250, 2e-3, levels, 0.0});
    ASSERT_GE(sent.size(), 3u);
    const std::string heads[] = {":SOUR:LIST:CURR ", ":SOUR:LIST:CURR:APP ", ":SOUR:LIST:CURR:APP "};
    const std::size_t counts[] = {100, 100, 50};
    for (std::size_t i = 0; i < 3; ++i) {
      ASSERT_EQ(sent[i].rfind(heads[i], 0), 0u) << sent[i];
      EXPECT_EQ(static_cast<std::size_t>(std::count(sent[i].begin(), sent[i].end(), ',')) + 1, counts[i]) << i;
    }
    EXPECT_EQ(sent[0].substr(sent[0].size() - 16), "-1.000000000E-06");
    EXPECT_EQ(sent[1].substr(heads[1].size(), 16), "3.000000000E-06,");
    EXPECT_EQ(sent[3], ":SOUR:SWE:RANG FIX");
  }
}

TEST(SmuDialects, EveryEndSourcesTheFixedLevelAgainWithTheOutputOff) {
  const Lines k2400 = {":ABOR",         ":OUTP OFF",   ":TRAC:FEED:CONT NEV", ":SOUR:CURR:MODE FIX",
                       ":ARM:SOUR IMM", ":ARM:COUN 1", ":TRIG:COUN 1"};
  const Lines b2900 = {":ABOR:ACQ",          ":OUTP OFF",           ":ABOR:TRAN",
                       ":OUTP:OFF:AUTO OFF", ":SOUR:CURR:MODE FIX", ":TRIG:ACQ:SOUR AINT",
                       ":TRIG:ACQ:COUN 1",   ":TRIG:ACQ:DEL 0",     ":TRIG:TRAN:SOUR AINT",
                       ":TRIG:TRAN:COUN 1"};
  EXPECT_EQ(MakeSmuDialect(SmuFamily::K2400)->Stop(), k2400);
  EXPECT_EQ(MakeSmuDialect(SmuFamily::B2900)->Stop(), b2900);
}

// A fast run of `readings` points following a programme, the setpoints as
// the program makes them: fractions of the 10 uA range, a little over its
// full scale at the last (which the SMU holds at 105 %).
TRunPlan ListRun(SmuInstrument& smu, int lastPoint, int readings) {
  TRunPlan plan = Plan(2e-3, lastPoint, true, 1e-5);
  plan.currentChanges = true;
  plan.largestCurrent = 1e-5;
  plan.currentRange = smu.VornGetRange();
  for (int i = 0; i < readings; ++i) {
    plan.levels.push_back(i < readings / 2 ? 1e-5 : -1e-5);
    plan.setpoints.push_back(i < readings / 2 ? 0.987654321 : -0.5 - 0.001 * i);
  }
  plan.setpoints.back() = 1.2;
  return plan;
}

// The levels of the list as sent, one text each.
Lines SentLevels(const Script& s) {
  Lines levels;
  for (const std::string& line : s.log) {
    for (const char* head : {":SOUR:LIST:CURR ", ":SOUR:LIST:CURR:APP "}) {
      if (line.rfind(head, 0) != 0) continue;
      std::string rest = line.substr(std::string(head).size());
      for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
        levels.push_back(rest.substr(0, comma));
      levels.push_back(rest);
    }
  }
  return levels;
}

class SmuListRun : public testing::TestWithParam<const char*> {};

TEST_P(SmuListRun, SourcesEachSetpointAsDacSetOutputDoesAndEndsWithTheProgramme) {
  SmuBench bench;
  bench.script->idn = GetParam();
  const int readings = 150;  // the programme ends before the axis's 200 points
  std::string data;
  for (int i = 0; i < readings; ++i) data += (i ? "," : "") + ReadingText(0.01 * i, 3.0 + 2e-3 * i, 0);
  bench.script->Reply(":TRAC:DATA?", data);
  bench.script->Reply(":FETC:ARR?", data);
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1) << smu->Problem();
  PrepareCurrent(*smu, 1e-5);
  ASSERT_EQ(smu->VornRangeName(smu->VornGetRange()), "10 uA");
  const TRunPlan plan = ListRun(*smu, 199, readings);
  ASSERT_EQ(smu->RefusePlan(plan), "");
  ASSERT_TRUE(smu->StartRun(plan)) << smu->Problem();
  const Script& s = *bench.script;
  const Lines sent = SentLevels(s);
  ASSERT_EQ(sent.size(), static_cast<std::size_t>(readings));
  EXPECT_EQ(s.Count(":SOUR:CURR:MODE LIST"), 1);
  EXPECT_TRUE(s.Find(":ARM:COUN 150") >= 0 || s.Find(":TRIG:ACQ:COUN 150") >= 0) << "a reading for each level";
  // The list before the run's trigger, the error queue read in between.
  const int trigger = static_cast<int>(s.log.size()) - 1;
  EXPECT_LT(s.Find(":SOUR:CURR:MODE LIST"), s.Find(":SYST:ERR?", false, s.Find(":SOUR:LIST:CURR ", true)));
  EXPECT_EQ(s.log[static_cast<std::size_t>(trigger)].rfind(":INIT", 0), 0u);

  const RunResult result = TakePoints(*smu, plan);
  EXPECT_EQ(static_cast<int>(result.readings.size()), readings) << smu->Problem();
  EXPECT_GE(smu->RunElapsed(), (readings - 1) * 2e-3) << "fetched once the list was through";
  TInstrumentReading beyond;
  EXPECT_EQ(smu->NextReading(smu->RunElapsed() + 0.05, beyond), ReadingStep::Failed) << "not a wait without end";
  EXPECT_EQ(smu->EndRun(), "");
  EXPECT_EQ(s.Find(":SOUR:CURR ", true, trigger), -1) << "no level between the readings";
  EXPECT_GE(s.Find(":SOUR:CURR:MODE FIX", false, trigger), 0);

  // Each as the paced run would have set it.
  for (const int i : {0, 1, 74, 75, 120, readings - 1}) {
    smu->DacSetOutput(plan.setpoints[static_cast<std::size_t>(i)]);
    EXPECT_EQ(":SOUR:CURR " + sent[static_cast<std::size_t>(i)], s.log.back()) << i;
  }
  EXPECT_EQ(sent.back(), "1.050000000E-05") << "105 % of the range at most";
}

TEST_P(SmuListRun, AListWithoutItsSetpointsDoesNotStart) {
  SmuBench bench;
  bench.script->idn = GetParam();
  auto smu = bench.Make();
  ASSERT_EQ(smu->ClaimAllModules("t").timer, 1) << smu->Problem();
  PrepareCurrent(*smu, 1e-5);
  TRunPlan plan = ListRun(*smu, 99, 100);
  plan.setpoints.pop_back();
  EXPECT_FALSE(smu->StartRun(plan));
  EXPECT_NE(smu->Problem().find("no setpoint"), std::string::npos) << smu->Problem();
  EXPECT_EQ(bench.script->Find(":INIT", true), -1);
  EXPECT_EQ(bench.script->Find(":SOUR:LIST:CURR ", true), -1);
  smu->EndRun();
}

INSTANTIATE_TEST_SUITE_P(Models, SmuListRun,
                         testing::Values("KEITHLEY INSTRUMENTS INC.,MODEL 2400,1,C30",
                                         "Agilent Technologies,B2901A,MY1,3.1"));

}  // namespace
}  // namespace galvo::smutest
