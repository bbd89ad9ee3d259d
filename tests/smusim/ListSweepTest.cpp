// The list source mode of both command sets: each source-delay-measure
// cycle (2400) or each transient (B2900) sources the list's next level and
// the resistor behind the terminals follows it; a list longer than the
// model takes, a level out of range or one that is no number is refused with
// the manual's error and leaves the list as it was.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SmuSimSupport.h"

namespace galvo::smusim {
namespace {

using test::Ask;
using test::NextError;
using test::Numbers;
using test::OptionsFor;

// `count` levels of 1 uA, comma-separated.
std::string Levels(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? ",1e-6" : "1e-6");
  return text;
}

// 500 uA on the 1 mA range into 1 kOhm, voltage measured alone, fast.
void PrepareK2400(TSmuInstrument& smu) {
  Ask(smu, "*RST;:SOUR:FUNC CURR;:SOUR:CURR:RANG 1e-3;:SOUR:CURR 5e-4;:SENS:FUNC:CONC OFF;:SENS:FUNC 'VOLT'");
  Ask(smu, ":SENS:VOLT:NPLC 0.01;:SYST:AZER OFF;:FORM:ELEM VOLT;:OUTP ON");
}

void PrepareB2900(TSmuInstrument& smu) {
  Ask(smu, ":SOUR:FUNC:MODE CURR;:SOUR:CURR:RANG 1e-3;:SOUR:CURR 5e-4;:SENS:VOLT:PROT 5;:FORM:ELEM:SENS VOLT");
  Ask(smu, ":SENS:VOLT:NPLC 0.01;:OUTP ON");
}

void ExpectVolts(const std::string& reply, const std::vector<double>& volts) {
  const std::vector<double> got = Numbers(reply);
  ASSERT_EQ(got.size(), volts.size()) << reply;
  for (std::size_t i = 0; i < volts.size(); ++i) EXPECT_NEAR(got[i], volts[i], 1e-3) << i;
}

TEST(K2400ListSweep, EachCycleSourcesTheNextLevelWhicheverLayerCountsIt) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e3));
  PrepareK2400(smu);
  Ask(smu, ":SOUR:LIST:CURR 1e-4,2e-4;:SOUR:LIST:CURR:APP -3e-4;:SOUR:CURR:MODE LIST");
  EXPECT_EQ(Ask(smu, ":SOUR:LIST:CURR:POIN?;:SOUR:CURR:MODE?"), "3;LIST");
  // Paced by the arm layer's timer, one cycle each arm event; six cycles
  // run the three levels twice.
  Ask(smu, ":ARM:SOUR TIM;:ARM:TIM 0.01;:ARM:COUN 6;:TRIG:COUN 1;:INIT");
  ExpectVolts(Ask(smu, ":FETC?"), {0.1, 0.2, -0.3, 0.1, 0.2, -0.3});
  EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), 5e-4) << "back at the bias once the sweep is over";
  // The trigger layer's count steps it just the same.
  Ask(smu, ":ARM:SOUR IMM;:ARM:COUN 1;:TRIG:COUN 3");
  ExpectVolts(Ask(smu, ":READ?"), {0.1, 0.2, -0.3});
  // The fixed level again, on every cycle.
  Ask(smu, ":SOUR:CURR:MODE FIX");
  ExpectVolts(Ask(smu, ":READ?"), {0.5, 0.5, 0.5});
  EXPECT_EQ(NextError(smu), 0);
}

TEST(K2400ListSweep, FixedRangingHoldsALevelBeyondTheRangeAtItsMost) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e3));
  PrepareK2400(smu);
  Ask(smu, ":SOUR:CURR 5e-5;:SOUR:CURR:RANG 1e-4;:SOUR:LIST:CURR 5e-5,5e-4;:SOUR:CURR:MODE LIST;:TRIG:COUN 2");
  ExpectVolts(Ask(smu, ":SOUR:SWE:RANG FIX;:READ?"), {0.05, 0.105});
  ExpectVolts(Ask(smu, ":SOUR:SWE:RANG BEST;:READ?"), {0.05, 0.5});
  EXPECT_EQ(Ask(smu, ":SOUR:SWE:RANG?"), "BEST");
  EXPECT_EQ(NextError(smu), 0);
}

struct TBadList {
  Model model;
  const char* line;
  int error;
};

std::ostream& operator<<(std::ostream& out, const TBadList& c) { return out << c.line; }

class BadList : public ::testing::TestWithParam<TBadList> {};

TEST_P(BadList, IsRefusedAndTheListStaysAsItWas) {
  const TBadList& c = GetParam();
  TSmuInstrument smu(OptionsFor(c.model));
  Ask(smu, ":SOUR:LIST:CURR 1e-6,2e-6");
  Ask(smu, c.line);
  EXPECT_EQ(NextError(smu), c.error);
  EXPECT_EQ(NextError(smu), 0) << "one error only";
  EXPECT_EQ(Ask(smu, ":SOUR:LIST:CURR:POIN?"), "2");
  EXPECT_EQ(Ask(smu, ":SOUR:LIST:CURR?"), "+1.000000E-06,+2.000000E-06");
}

const std::string k2400TooMany = ":SOUR:LIST:CURR " + Levels(101);
const std::string k2400AppendedTooMany = ":SOUR:LIST:CURR:APP " + Levels(100);
const std::string b2900TooMany = ":SOUR:LIST:CURR " + Levels(2501);

INSTANTIATE_TEST_SUITE_P(Models, BadList,
                         ::testing::Values(TBadList{Model::K2400, k2400TooMany.c_str(), -223},
                                           TBadList{Model::K2400, ":SOUR:LIST:CURR 1e-6,1.2", -222},
                                           TBadList{Model::K2400, ":SOUR:LIST:CURR:APP 1e-6,much", -104},
                                           TBadList{Model::K2400, ":SOUR:LIST:CURR", -109},
                                           TBadList{Model::K2400, ":SOUR:LIST:CURR MAX", -104},
                                           TBadList{Model::B2901A, b2900TooMany.c_str(), -223},
                                           TBadList{Model::B2901A, ":SOUR:LIST:CURR 1e-6,-3.5", -222}));

TEST(K2400ListSweep, TheWholeListTakesAppendsUpToItsLengthAndNoFurther) {
  TSmuInstrument smu(OptionsFor(Model::K2400));
  Ask(smu, ":SOUR:LIST:CURR " + Levels(100));
  for (int i = 0; i < 24; ++i) Ask(smu, ":SOUR:LIST:CURR:APP " + Levels(100));
  EXPECT_EQ(NextError(smu), 0);
  EXPECT_EQ(Ask(smu, ":SOUR:LIST:CURR:POIN?"), "2500");
  Ask(smu, ":SOUR:LIST:CURR:APP 1e-6");
  EXPECT_EQ(NextError(smu), -223);
  EXPECT_EQ(Ask(smu, ":SOUR:LIST:CURR:POIN?"), "2500");
  // A new list replaces it.
  Ask(smu, ":SOUR:LIST:CURR 3e-6");
  EXPECT_EQ(Ask(smu, ":SOUR:LIST:CURR?"), "+3.000000E-06");
}

TEST(K2400ListSweep, ASweepShorterThanItsListOrWithoutOneDoesNotStart) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e3));
  PrepareK2400(smu);
  Ask(smu, ":SOUR:CURR:MODE LIST;:INIT");
  EXPECT_EQ(NextError(smu), -221) << "an empty list";
  Ask(smu, ":SOUR:LIST:CURR 1e-4,2e-4,3e-4;:ARM:COUN 1;:TRIG:COUN 2;:INIT");
  EXPECT_EQ(NextError(smu), -221) << "arm count x trigger count short of the list";
  EXPECT_EQ(smu.ReadingsTaken(), 0);
}

TEST(B2900ListSweep, EachTransientStepsTheLevelBeforeItsAcquisition) {
  TSmuInstrument smu(OptionsFor(Model::B2901A, 1e3));
  PrepareB2900(smu);
  Ask(smu, ":SOUR:LIST:CURR 1e-4,2e-4;:SOUR:LIST:CURR:APP -3e-4;:SOUR:CURR:MODE LIST");
  EXPECT_EQ(Ask(smu, ":SOUR:LIST:CURR:POIN?;:SOUR:CURR:MODE?"), "3;LIST");
  Ask(smu, ":TRIG:TRAN:SOUR TIM;:TRIG:TRAN:TIM 0.01;:TRIG:TRAN:COUN 3;:TRIG:ACQ:SOUR TIM;:TRIG:ACQ:TIM 0.01");
  // Both timers fire at once: the level stands before the reading.
  Ask(smu, ":TRIG:ACQ:COUN 3;:TRIG:ACQ:DEL 0;:INIT");
  ExpectVolts(Ask(smu, ":FETC:ARR?"), {0.1, 0.2, -0.3});
  EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), -3e-4) << "the last level stays";
  Ask(smu, ":TRIG:ACQ:DEL 2e-3;:INIT");
  const std::vector<double> times = Numbers(Ask(smu, ":FORM:ELEM:SENS VOLT,TIME;:FETC:ARR?"));
  ASSERT_EQ(times.size(), 6u);
  EXPECT_NEAR(times[0], 0.1, 1e-3);
  EXPECT_NEAR(times[5] - times[1], 0.02, 1e-6) << "the acquisitions keep their timer's period";
  // The acquisition alone leaves the source where it is.
  Ask(smu, ":FORM:ELEM:SENS VOLT;:INIT:ACQ");
  ExpectVolts(Ask(smu, ":FETC:ARR?"), {-0.3, -0.3, -0.3});
  Ask(smu, ":SOUR:CURR:MODE FIX");
  EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), 5e-4) << "the fixed level again";
  EXPECT_EQ(NextError(smu), 0);
}

TEST(B2900ListSweep, TheOutputGoesOffByItselfOnlyOnceBothActionsEnd) {
  TSmuInstrument smu(OptionsFor(Model::B2901A, 1e3));
  PrepareB2900(smu);
  Ask(smu, ":SOUR:LIST:CURR 1e-4,2e-4,3e-4,4e-4;:SOUR:CURR:MODE LIST;:OUTP:OFF:AUTO ON");
  // The source steps four times, the acquisition reads twice, early.
  Ask(smu, ":TRIG:TRAN:SOUR TIM;:TRIG:TRAN:TIM 0.01;:TRIG:TRAN:COUN 4;:TRIG:ACQ:SOUR TIM;:TRIG:ACQ:TIM 0.01");
  smu.Receive(":TRIG:ACQ:COUN 2;:INIT");
  smu.Advance(0.025);
  EXPECT_TRUE(smu.OutputOn()) << "the transient still runs";
  smu.Advance(0.02);
  EXPECT_FALSE(smu.Busy());
  EXPECT_FALSE(smu.OutputOn());
  Ask(smu, ":SOUR:LIST:CURR " + Levels(2500));
  EXPECT_EQ(NextError(smu), 0) << "the whole list in one command";
}

}  // namespace
}  // namespace galvo::smusim
