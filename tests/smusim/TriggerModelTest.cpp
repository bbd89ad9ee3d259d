// The trigger models: a timer's readings land at the timer's moments and the
// buffer takes them; the 2400 executes nothing while a sweep runs (but ABORt
// and the like), and what waited runs once it ends; the B2900 goes on
// working while it acquires.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "SmuSimSupport.h"

namespace galvo::smusim {
namespace {

using test::Ask;
using test::NextError;
using test::Numbers;
using test::OptionsFor;

// Every `stride`-th value from `first` on.
std::vector<double> Column(const std::vector<double>& values, std::size_t first, std::size_t stride) {
  std::vector<double> column;
  for (std::size_t i = first; i < values.size(); i += stride) column.push_back(values[i]);
  return column;
}

// A 2400 sourcing 1 uA into 10 kOhm, voltage measured, fast.
void PrepareK2400(TSmuInstrument& smu) {
  Ask(smu, "*RST;:SOUR:FUNC CURR;:SOUR:CURR 1e-6;:SENS:FUNC 'VOLT';:SENS:VOLT:NPLC 0.01;:SYST:AZER OFF");
  Ask(smu, ":FORM:ELEM VOLT,TIME;:OUTP ON");
}

TEST(K2400TriggerModel, ArmTimerFillsTheBufferAtTheTimersMoments) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  PrepareK2400(smu);
  Ask(smu, ":ARM:SOUR TIM;:ARM:TIM 0.5;:ARM:COUN 10;:TRIG:COUN 1");
  Ask(smu, ":TRAC:POIN 10;:TRAC:FEED SENS;:TRAC:FEED:CONT NEXT;:INIT");
  EXPECT_FALSE(smu.Busy());
  EXPECT_EQ(smu.ReadingsTaken(), 10);
  EXPECT_EQ(Ask(smu, ":TRAC:POIN:ACT?;:TRAC:FEED:CONT?"), "10;NEV") << "a full buffer stops storing";
  const std::vector<double> buffer = Numbers(Ask(smu, ":TRAC:DATA?"));
  ASSERT_EQ(buffer.size(), 20u);
  const std::vector<double> times = Column(buffer, 1, 2);
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.5 * static_cast<double>(i), 1e-6) << i;
  for (double volts : Column(buffer, 0, 2)) EXPECT_NEAR(volts, 0.01, 1e-4);
  // DELTa: the time from one buffered reading to the next.
  const std::vector<double> deltas = Column(Numbers(Ask(smu, ":TRAC:TST:FORM DELT;:TRAC:DATA?")), 1, 2);
  EXPECT_NEAR(deltas.front(), 0.0, 1e-9);
  for (std::size_t i = 1; i < deltas.size(); ++i) EXPECT_NEAR(deltas[i], 0.5, 1e-6);
  // FETCh? has the instrument's clock in TIME, spaced the same.
  const std::vector<double> fetched = Column(Numbers(Ask(smu, ":FETC?")), 1, 2);
  ASSERT_EQ(fetched.size(), 10u);
  EXPECT_NEAR(fetched.back() - fetched.front(), 4.5, 1e-6);
  EXPECT_EQ(NextError(smu), 0);
}

TEST(K2400TriggerModel, AReadingTakesTheManualsCycleTime) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  PrepareK2400(smu);
  Ask(smu, ":SOUR:DEL:AUTO OFF;:SOUR:DEL 0;:TRIG:COUN 100");
  const double start = smu.Now();
  Ask(smu, ":READ?");
  // 225 us + 50 us + (0.01 / 50 Hz + 185 us) + 640 us per reading.
  EXPECT_NEAR((smu.Now() - start) / 100.0, 1.3e-3, 1e-6);
  Ask(smu, ":SYST:AZER ON;:SOUR:DEL 0.01;:TRIG:COUN 10");
  const double slower = smu.Now();
  Ask(smu, ":READ?");
  EXPECT_NEAR((smu.Now() - slower) / 10.0, 225e-6 + 50e-6 + 0.01 + 3 * (0.01 / 50 + 185e-6) + 2.15e-3, 1e-6);
}

TEST(K2400TriggerModel, ExecutesNothingWhileSweepingAndCatchesUpAfter) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  PrepareK2400(smu);
  Ask(smu, ":ARM:SOUR TIM;:ARM:TIM 1;:ARM:COUN 5");
  smu.Receive(":INIT");
  smu.Receive("*IDN?");
  smu.Receive(":SOUR:CURR 2e-6;:SOUR:CURR?");
  smu.Advance(2.5);
  EXPECT_TRUE(smu.Busy());
  EXPECT_EQ(smu.ReadingsTaken(), 3);
  EXPECT_TRUE(smu.TakeReplies().empty()) << "silent while the sweep runs";
  EXPECT_DOUBLE_EQ(smu.SourcedAmperes(), 1e-6) << "the level must not change mid-sweep";
  smu.Advance(5.0);
  EXPECT_FALSE(smu.Busy());
  const std::vector<std::string> replies = smu.TakeReplies();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].substr(0, 37), "KEITHLEY INSTRUMENTS INC.,MODEL 2400,");
  EXPECT_EQ(replies[1], "+2.000000E-06");
  EXPECT_EQ(smu.ReadingsTaken(), 5);
}

TEST(K2400TriggerModel, AbortEndsTheSweepAtOnceAndTheWaitingLinesRun) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  PrepareK2400(smu);
  Ask(smu, ":ARM:COUN INF");
  smu.Receive(":INIT");
  smu.Receive("*OPC?");
  smu.Advance(1.0);
  EXPECT_TRUE(smu.Busy());
  const int taken = smu.ReadingsTaken();
  EXPECT_GT(taken, 100);
  smu.Receive(":ABOR");
  EXPECT_FALSE(smu.Busy());
  EXPECT_EQ(smu.TakeReplies(), std::vector<std::string>{"1"});
  smu.Advance(1.0);
  EXPECT_EQ(smu.ReadingsTaken(), taken);
  EXPECT_TRUE(smu.OutputOn()) << "ABORt leaves the output as it was without auto-off";
}

TEST(K2400TriggerModel, DeviceClearDropsTheSweepAndWhatWaited) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  PrepareK2400(smu);
  Ask(smu, ":ARM:COUN INF");
  smu.Receive(":INIT");
  smu.Receive("*IDN?");
  smu.Receive("\x03");
  EXPECT_FALSE(smu.Busy());
  smu.Advance(1.0);
  EXPECT_TRUE(smu.TakeReplies().empty());
  EXPECT_EQ(Ask(smu, "*OPC?"), "1");
}

TEST(K2400TriggerModel, BusArmWaitsForEachTrigger) {
  TSmuInstrument smu(OptionsFor(Model::K2400, 1e4));
  PrepareK2400(smu);
  Ask(smu, ":ARM:SOUR BUS;:ARM:COUN 2;:INIT");
  EXPECT_TRUE(smu.Busy());
  EXPECT_EQ(smu.ReadingsTaken(), 0);
  Ask(smu, "*TRG");
  EXPECT_EQ(smu.ReadingsTaken(), 1);
  Ask(smu, "*TRG");
  EXPECT_FALSE(smu.Busy());
  EXPECT_EQ(smu.ReadingsTaken(), 2);
}

TEST(B2900TriggerModel, TimedAcquisitionWhileCommandsGoOn) {
  TSmuInstrument smu(OptionsFor(Model::B2901A, 1e4));
  Ask(smu, ":SOUR:FUNC:MODE CURR;:SOUR:CURR 1e-4;:SENS:VOLT:APER 1e-4");
  Ask(smu, ":TRIG:ACQ:SOUR TIM;:TRIG:ACQ:TIM 0.01;:TRIG:ACQ:COUN 50;:TRAC:FEED:CONT NEXT");
  smu.Receive(":INIT (@1)");
  smu.Receive("*IDN?");
  smu.Receive(":FETC:ARR:TIME? (@1)");
  EXPECT_TRUE(smu.Busy());
  EXPECT_TRUE(smu.OutputOn()) << "output auto-on";
  EXPECT_EQ(smu.TakeReplies().size(), 1u) << "*IDN? is answered during the acquisition, FETCh? waits";
  smu.Advance(1.0);
  const std::vector<std::string> replies = smu.TakeReplies();
  ASSERT_EQ(replies.size(), 1u);
  const std::vector<double> times = Numbers(replies.front());
  ASSERT_EQ(times.size(), 50u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.01, 1e-9);
  EXPECT_EQ(Ask(smu, ":TRAC:POIN:ACT?"), "50");
  EXPECT_EQ(Numbers(Ask(smu, ":TRAC:DATA? 10,5")).size(), 5u * 6u) << "six elements by default";
  EXPECT_TRUE(smu.OutputOn()) << "the output stays on by default";
  Ask(smu, ":OUTP:OFF:AUTO ON;:TRIG:ACQ:COUN 3;:INIT");
  EXPECT_FALSE(smu.OutputOn()) << "auto-off once the acquisition is done";
  EXPECT_EQ(NextError(smu), 0);
}

TEST(B2900TriggerModel, MeasureIsASpotReadingThatLeavesTheSettings) {
  TSmuInstrument smu(OptionsFor(Model::B2911A, 1e3));
  Ask(smu, ":SOUR:FUNC:MODE CURR;:SOUR:CURR 1e-3;:TRIG:ACQ:COUN 20;:FORM:ELEM:SENS VOLT,STAT");
  EXPECT_NEAR(std::stod(Ask(smu, ":MEAS:VOLT? (@1)")), 1.0, 1e-3);
  EXPECT_EQ(smu.ReadingsTaken(), 1);
  EXPECT_EQ(Ask(smu, ":TRIG:ACQ:COUN?"), "20");
  EXPECT_EQ(Numbers(Ask(smu, ":READ:ARR? (@1)")).size(), 40u);
  EXPECT_EQ(Numbers(Ask(smu, ":READ? (@1)")).size(), 2u) << "the latest reading";
  EXPECT_EQ(Numbers(Ask(smu, ":FETC:ARR:VOLT? (@1)")).size(), 20u);
}

}  // namespace
}  // namespace galvo::smusim
