// A run on an instrument that paces its own readings, on the whole program:
// the points are its readings through the potential calibration at the
// scheduled times, in every regime; it is asked before anything is switched
// whether it can make the run; a failure, Esc, a limit or the last point all
// end it with the output off and the points kept; what it reports is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "MessageCodes.h"
#include "calib/CalibrationTable.h"
#include "data/CurrentProgramme.h"
#include "data/RunSteps.h"
#include "support/AppFixture.h"
#include "support/FakePacedInstrument.h"

namespace galvo::testing {
namespace {

class InstrumentRunTest : public AppTest {
 protected:
  void SetUp() override {
    paced.log = &instrument.calls;
    pacedBy = &paced;
    StartApp();
    StateOf(window()).wallClock = [] { return TCivilTime{2027, 1, 3, 9, 0, 0}; };
  }
  void SetRun(const char* timeMax, Extended period) {
    CurrentOf(window()).record.timeMax.Set(timeMax);
    CurrentOf(window()).record.period = *Real48::FromValue(period);
    window().StoreRecordInMethod();
    CurrentOf(window()).DeriveValues();
  }
  // Readings that are no Real48 values, a little apart, with the
  // instrument's own time on schedule.
  void GiveReadings(int count, double period) {
    paced.readings.clear();
    for (int i = 0; i < count; ++i) paced.readings.push_back({0.123456789012345 + 0.001 * i, i * period, false});
  }
  // Runs as after the earlier run's points were saved: no question first.
  void Run() {
    FilesOf(window()).modified = false;
    instrument.calls.clear();
    instrument.dacOutputs.clear();
    host->SendCommand(201);
  }
  bool Released() const {
    return instrument.adcOwner.empty() && instrument.dacOwner.empty() && instrument.vornOwner.empty() &&
           !instrument.dacOutputs.empty() && instrument.dacOutputs.back() == 0.0;
  }
  std::size_t Position(const std::string& call) const {
    return static_cast<std::size_t>(std::find(instrument.calls.begin(), instrument.calls.end(), call) -
                                    instrument.calls.begin());
  }

  FakePacedInstrument paced;
};

TEST_F(InstrumentRunTest, EveryRegimeStoresTheCalibratedReadingsAtTheScheduledTimes) {
  TCalibrationTable& calibration = StateOf(window()).calibration;
  calibration.PotentialOffset[instrument.adcRange] = *Real48::FromValue(0.01L);
  calibration.PotentialGain[instrument.adcRange] = *Real48::FromValue(1.1L);
  struct Case {
    const char* timeMax;
    Extended period;
    int points;
    bool buffered;
  };
  for (const Case c :
       {Case{"2 s", 0.5L, 5, false}, Case{"0.1 s", 0.01L, 11, false}, Case{"0.02 s", 0.002L, 11, true}}) {
    SCOPED_TRACE(c.timeMax);
    SetRun(c.timeMax, c.period);
    GiveReadings(c.points, static_cast<double>(c.period));
    paced.handedOut = 0;
    paced.waitsPerReading = 1;  // the window has a turn before every reading
    Run();

    const TDataPointList& points = PointsOf(window());
    ASSERT_EQ(points.size(), static_cast<std::size_t>(c.points));
    const Extended p = CurrentOf(window()).record.period.Value();
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].time, *Real48::FromValue(static_cast<Extended>(i) * p)) << i;
      const Real48 reading = *Real48::FromValue(static_cast<Extended>(paced.readings[i].volts));
      EXPECT_EQ(points[i].potential, CalibratedPotential(calibration, reading.Value(), instrument.adcRange)) << i;
    }
    EXPECT_NE(points[0].potential, *Real48::FromValue(static_cast<Extended>(paced.readings[0].volts)));
    EXPECT_EQ(paced.started.lastPoint, c.points - 1);
    EXPECT_EQ(paced.started.buffered, c.buffered);
    EXPECT_EQ(paced.started.period, static_cast<double>(p));
    EXPECT_EQ(paced.started.currentRange, instrument.vornRange);
    EXPECT_NEAR(paced.started.current, 1e-6, 1e-15);  // 1 uA, neutral current calibration
    // Asked before anything is set, started once the current flows, ended
    // before the release switches the output to zero.
    const std::size_t refuse = Position("RefusePlan"), start = Position("StartRun"), end = Position("EndRun");
    EXPECT_LT(refuse, Position("VornSelectRangeFor"));
    EXPECT_LT(Position("DacSetOutput"), start);
    EXPECT_LT(start, end);
    EXPECT_EQ(instrument.calls.back(), "TimersSetOwner:");
    EXPECT_EQ(std::count(instrument.calls.begin() + static_cast<long>(end), instrument.calls.end(), "DacSetOutput"), 1);
    EXPECT_TRUE(Released());
    EXPECT_TRUE(host->MessageBoxes().empty());
    host->ClearMessageBoxes();
  }
}

// Every setpoint the DAC was given from the instrument's start to its end.
std::vector<double> SetpointsDuringTheRun(const FakeInstrument& instrument) {
  std::vector<double> outputs;
  std::size_t dac = 0;
  bool running = false;
  for (const std::string& call : instrument.calls) {
    if (call == "StartRun") running = true;
    if (call == "EndRun") running = false;
    if (call != "DacSetOutput") continue;
    if (running) outputs.push_back(instrument.dacOutputs[dac]);
    ++dac;
  }
  return outputs;
}

TEST_F(InstrumentRunTest, AFastProgrammeIsTheInstrumentsListOfTheSetpointsAPacedRunSets) {
  TCalibrationTable& calibration = StateOf(window()).calibration;
  calibration.CurrentOffset[instrument.vornRange] = *Real48::FromValue(0.01L);
  calibration.CurrentGain[instrument.vornRange] = *Real48::FromValue(1.02L);
  const TProgrammeParse parse = ParseProgramme("rest 20 ms; step 4 uA for 40 ms; step -6 uA for 20 ms");
  ASSERT_TRUE(parse.programme);
  StateOf(window()).programme = *parse.programme;

  // Paced: the first level before the start, each new one between readings.
  SetRun("0.2 s", 0.01L);
  GiveReadings(21, 0.01);
  Run();
  ASSERT_EQ(PointsOf(window()).size(), 9u);
  const std::vector<double> between = SetpointsDuringTheRun(instrument);
  ASSERT_EQ(between.size(), 2u);
  const double first = instrument.dacOutputs[1];
  EXPECT_TRUE(paced.started.setpoints.empty()) << "no list for a paced run";

  // Fast: the same setpoints, one for each reading up to the programme's end.
  SetRun("0.2 s", 0.002L);
  GiveReadings(101, 0.002);
  paced.handedOut = 0;
  Run();
  ASSERT_EQ(PointsOf(window()).size(), 41u);
  const TRunPlan& refused = paced.refused;
  EXPECT_EQ(refused.lastPoint, 100);
  EXPECT_EQ(refused.levels.size(), 41u);
  EXPECT_TRUE(refused.setpoints.empty()) << "asked before the range is chosen";
  EXPECT_FALSE(refused.watchesPotential);
  const TRunPlan& started = paced.started;
  ASSERT_EQ(started.setpoints.size(), 41u);
  const std::vector<TRunStep>& steps = ExperimentOf(window()).runProgramme().steps;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].firstPoint, 10);
  EXPECT_EQ(steps[2].firstPoint, 30);
  EXPECT_EQ(steps[2].end, StepEnd::Duration);
  for (std::size_t i = 0; i < 41; ++i) {
    EXPECT_EQ(started.levels[i], static_cast<double>(SetpointAt(steps, i).Value())) << i;
    const double expected = i <= 10 ? first : i <= 30 ? between[0] : between[1];
    EXPECT_EQ(started.setpoints[i], expected) << i;
  }
  EXPECT_NE(between[0], 4e-6 / instrument.vornFullScale) << "the calibration is in them";
  EXPECT_TRUE(SetpointsDuringTheRun(instrument).empty()) << "the instrument steps the current itself";
  // Nothing but zero before the list starts the current, however long the
  // list takes to go over the link.
  EXPECT_TRUE(std::all_of(instrument.dacOutputs.begin(), instrument.dacOutputs.end(), [](double v) { return v == 0; }));
  EXPECT_TRUE(Released());
  EXPECT_TRUE(host->MessageBoxes().empty());

  // A step that ends "until" a potential gets no list: the plan says so,
  // for the instrument to refuse.
  StateOf(window()).programme = *ParseProgramme("step 4 uA for 20 ms; step -4 uA until -0.5 V").programme;
  paced.refusal = "a programme with \"until\" runs at a period of 10 ms or more";
  Run();
  EXPECT_TRUE(paced.refused.watchesPotential);
  EXPECT_TRUE(paced.refused.currentChanges);
  EXPECT_TRUE(paced.refused.levels.empty());
  EXPECT_EQ(PointsOf(window()).size(), 41u) << "the points of the run before are kept";

  // A programme of one current is a list too, so that its readings, and the
  // current, end where it does and not with the time axis.
  StateOf(window()).programme = *ParseProgramme("step 4 uA for 40 ms").programme;
  paced.refusal.clear();
  paced.handedOut = 0;
  Run();
  EXPECT_FALSE(paced.refused.currentChanges);
  ASSERT_EQ(paced.started.setpoints.size(), 21u);
  EXPECT_EQ(paced.started.setpoints.front(), between[0]);
  EXPECT_EQ(paced.started.setpoints.back(), between[0]);
  EXPECT_EQ(PointsOf(window()).size(), 21u);
}

TEST_F(InstrumentRunTest, ARefusedRunSwitchesNothingAndKeepsTheOldPoints) {
  SetRun("1 s", 0.1L);
  GiveReadings(11, 0.1);
  Run();
  ASSERT_EQ(PointsOf(window()).size(), 11u);

  SetRun("100 s", 0.002L);
  paced.refusal = "The 2400 keeps at most 2500 readings in its buffer.";
  Run();
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text, paced.refusal);
  EXPECT_EQ(paced.refused.lastPoint, 16000);
  EXPECT_TRUE(paced.refused.buffered);
  EXPECT_EQ(PointsOf(window()).size(), 11u);
  EXPECT_EQ(std::count(paced.calls.begin(), paced.calls.end(), "StartRun"), 1);  // the first run's only
  // Only the release touched the output: to zero.
  EXPECT_EQ(instrument.dacOutputs, std::vector<double>{0.0});
  EXPECT_EQ(Position("VornSelectRangeFor"), instrument.calls.size());
  EXPECT_TRUE(Released());
}

TEST_F(InstrumentRunTest, AFailureEndsTheRunWithThePointsKeptAndTheInstrumentQuoted) {
  SetRun("1 s", 0.02L);
  GiveReadings(51, 0.02);
  paced.failAt = 3;
  paced.endReport = "-222,\"Parameter data out of range\"";
  Run();
  EXPECT_EQ(PointsOf(window()).size(), 3u);
  EXPECT_TRUE(FilesOf(window()).modified);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);  // no late-run message beside it
  const std::string& text = host->MessageBoxes()[0].text;
  EXPECT_NE(text.find(paced.problem), std::string::npos) << text;
  EXPECT_NE(text.find(paced.endReport), std::string::npos) << text;
  EXPECT_NE(text.find("3 points"), std::string::npos) << text;
  EXPECT_EQ(paced.calls.back(), "EndRun");
  EXPECT_TRUE(Released());

  // An instrument that does not start: no point, the same ending.
  host->ClearMessageBoxes();
  paced.failAt = -1;
  paced.startFails = true;
  paced.endReport.clear();
  Run();
  EXPECT_EQ(PointsOf(window()).size(), 0u);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_NE(host->MessageBoxes()[0].text.find("no point was measured"), std::string::npos);
  EXPECT_EQ(paced.calls.back(), "EndRun");
  EXPECT_TRUE(Released());

  // An instrument that is gone: the box does not say its output is off.
  host->ClearMessageBoxes();
  paced.startFails = false;
  paced.handedOut = 0;
  paced.failAt = 5;
  paced.switchedOff = false;
  Run();
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  const std::string& gone = host->MessageBoxes()[0].text;
  EXPECT_EQ(gone.find("is switched off"), std::string::npos) << gone;
  EXPECT_NE(gone.find("may still be on: switch it off at the instrument. The 5 points"), std::string::npos) << gone;
}

TEST_F(InstrumentRunTest, ComplianceAndErrorsAtTheEndAreToldAfterAWholeRun) {
  SetRun("0.1 s", 0.01L);
  GiveReadings(11, 0.01);
  for (std::size_t i = 4; i < 11; ++i) paced.readings[i].compliance = true;
  paced.endReport = "+800,\"Illegal with storage active\"";
  Run();
  EXPECT_EQ(PointsOf(window()).size(), 11u);
  ASSERT_EQ(host->MessageBoxes().size(), 2u);
  EXPECT_NE(host->MessageBoxes()[0].text.find(paced.endReport), std::string::npos);
  EXPECT_NE(host->MessageBoxes()[1].text.find("point 4 (0.040 s)"), std::string::npos) << host->MessageBoxes()[1].text;
}

TEST_F(InstrumentRunTest, ThePaceCheckJudgesTheInstrumentsOwnTime) {
  SetRun("1 s", 0.1L);
  for (const double stretch : {1.0, 1.06}) {
    SCOPED_TRACE(stretch);
    host->ClearMessageBoxes();
    GiveReadings(11, 0.1 * stretch);
    paced.handedOut = 0;
    Run();
    EXPECT_EQ(UserMessageCodes(*host), stretch > 1.05 ? std::vector<int>{8} : std::vector<int>{});
  }
}

TEST_F(InstrumentRunTest, EscWhileWaitingForAReadingEndsTheRunAtOnce) {
  SetRun("10 s", 0.1L);
  GiveReadings(101, 0.1);
  paced.waitsPerReading = 3;
  host->OnProcessEvents([&](int call) { return call == 10; });  // Esc in a wait of point 2 or 3
  Run();
  const std::size_t n = PointsOf(window()).size();
  EXPECT_GE(n, 2u);
  EXPECT_LE(n, 4u);
  EXPECT_EQ(paced.calls.back(), "EndRun");
  EXPECT_TRUE(Released());
}

TEST_F(InstrumentRunTest, AnInstrumentThatIsNotReadySaysWhy) {
  instrument.adcReady = false;
  paced.problem = "The SMU at tcp:10.0.0.9:5025 does not answer: connection refused.";
  Run();
  ASSERT_EQ(host->MessageBoxes().size(), 2u);
  EXPECT_EQ(UserMessageCodes(*host)[0], 1);
  EXPECT_EQ(host->MessageBoxes()[1].text, paced.problem);
  EXPECT_TRUE(paced.calls.empty());
}

}  // namespace
}  // namespace galvo::testing
