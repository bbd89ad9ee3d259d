// The sampling scheme of the three regimes, on the simulated instrument's
// virtual clock with a display that only records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "calib/CalibrationTable.h"
#include "data/DataPoint.h"
#include "drivers/SimTestSupport.h"
#include "measure/Acquisition.h"
#include "measure/RunMeasurement.h"
#include "measure/RunValues.h"

namespace galvo {
namespace {

Real48 R(Extended x) { return *Real48::FromValue(x); }

// Records what a regime asks of the window, with the conversions counted so
// far at every point.
class RecordingDisplay final : public TRunDisplay {
 public:
  RecordingDisplay(const long& conversions, TimersLibrary& timers) : conversions_(conversions), timers_(timers) {}
  void PlotPoint(Extended, Extended) override {
    conversionsAtPoint.push_back(conversions_);
    if (plotWork) plotWork();
  }
  void ShowReadouts(Extended, Extended, int index) override { readouts.push_back(index); }
  bool KeepAlive() override {
    keepAliveTimes.push_back(timers_.TimersElapsed(1));
    if (keepAliveWork) keepAliveWork();
    return escapeAtKeepAlive >= 0 && static_cast<int>(keepAliveTimes.size()) > escapeAtKeepAlive;
  }
  bool EscapeDown() override { return false; }
  void RepaintNow() override { ++repaints; }

  std::vector<long> conversionsAtPoint;
  std::vector<int> readouts;
  std::vector<double> keepAliveTimes;   // the timer's readings
  int escapeAtKeepAlive = -1;           // >= 0: KeepAlive reports Esc from that call on
  std::function<void()> keepAliveWork;  // what the window's turn costs (the clock moved on)
  std::function<void()> plotWork;
  int repaints = 0;

 private:
  const long& conversions_;
  TimersLibrary& timers_;
};

// Conversions of each point after the first.
std::vector<double> PerPoint(const std::vector<long>& atPoint) {
  std::vector<double> counts;
  for (std::size_t i = 1; i < atPoint.size(); ++i) counts.push_back(static_cast<double>(atPoint[i] - atPoint[i - 1]));
  return counts;
}

class AcquisitionTest : public ::testing::Test {
 protected:
  AcquisitionTest() : bench(simtest::kIdeal), sim(bench.Make()), display(conversions, *sim) {
    sim->clock().SetConversionSeconds(1e-3);
    sim->clock().SetConversionHook([this](SimClock& clock) {
      ++conversions;
      if (hook) hook(clock);
    });
  }

  TAcquisitionResult Run(Regime regime, Extended timeMax, Extended period) {
    points.Clear();
    const TAcquisition a{*sim, *sim, 1, timeMax, R(period), calibration, points, run, display};
    return Acquire(regime, a);
  }

  simtest::SimBench bench;
  std::unique_ptr<SimulatedInstrument> sim;
  long conversions = 0;
  std::function<void(SimClock&)> hook;
  RecordingDisplay display;
  TCalibrationTable calibration = TCalibrationTable::Neutral();
  TDataPointList points;
  TRunValues run;
};

TEST(PointCount, IsTheRoundedQuotientCappedAt16000) {
  struct Case {
    Extended timeMax;
    Extended period;
    int last;
  };
  const Case cases[] = {
      {100, 0.01L, 10000}, {2.5L, 1, 2}, {3.5L, 1, 4},  {200, 0.01L, 16000}, {1e30L, 1e-30L, 16000},
      {0.4L, 1, 0},        {-1, 1, -1},  {-0.4L, 1, 0}, {100, 0, -1},        {100, -0.01L, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LastPointIndex(c.timeMax, Real48::FromValueSaturating(c.period)), c.last)
        << c.timeMax << " / " << c.period;
}

TEST(RegimeChoice, FollowsThePeriodAsStored) {
  struct Case {
    Extended periodMs;
    Regime regime;
  };
  const Case cases[] = {
      {1000, Regime::Slow}, {100, Regime::Slow},  {99.9L, Regime::Medium},
      {10, Regime::Medium}, {9.9L, Regime::Fast}, {0, Regime::Fast},
  };
  for (const auto& c : cases) EXPECT_EQ(RegimeFor(R(c.periodMs / 1000)), c.regime) << c.periodMs;
}

TEST_F(AcquisitionTest, TakesPointsAtTheRoundedScheduledTimes) {
  struct Case {
    Extended timeMax;
    Extended period;
    std::size_t points;
  };
  // 1/16 s is exact in binary, so the quotients are exactly 2.5 and 3.5.
  const Case cases[] = {{0.15625L, 0.0625L, 3}, {0.21875L, 0.0625L, 5}, {200, 0.01L, 16001}, {1, 0, 0}, {1, -0.01L, 0}};
  for (const auto& c : cases) {
    const TAcquisitionResult result = Run(Regime::Medium, c.timeMax, c.period);
    ASSERT_EQ(points.size(), c.points) << c.timeMax;
    EXPECT_EQ(result.points, c.points);
    for (std::size_t i = 0; i < points.size(); ++i)
      ASSERT_EQ(points[i].time, Real48::FromValueSaturating(static_cast<Extended>(i) * R(c.period).Value())) << i;
    EXPECT_TRUE(run.lastElapsedTime.has_value());
  }
  // 16001 points end at 16000 periods, short of the axis.
  Run(Regime::Fast, 200, 0.01L);
  EXPECT_EQ(points[16000].time, Real48::FromValueSaturating(16000 * R(0.01L).Value()));
  EXPECT_LT(points[16000].time.Value(), 200);
}

TEST_F(AcquisitionTest, PointsMeanTheConversionsUpToTheirTimeAndOnlyTheFirstIsSingle) {
  Run(Regime::Medium, 0.1L, 0.01L);
  ASSERT_EQ(display.conversionsAtPoint.size(), 11u);
  EXPECT_EQ(display.conversionsAtPoint[0], 1);
  // Every further point gathers the conversions of its 10 ms.
  for (double count : PerPoint(display.conversionsAtPoint)) EXPECT_NEAR(count, 10, 1);
}

TEST_F(AcquisitionTest, ATimerAlreadyPastTheScheduleGivesSingleConversionPoints) {
  // Half-way the timer jumps 50 ms ahead, as if the machine had stalled.
  bool jumped = false;
  hook = [&](SimClock& clock) {
    if (!jumped && conversions == 50) {
      jumped = true;
      clock.Advance(0.05);
    }
  };
  Run(Regime::Medium, 0.2L, 0.01L);
  ASSERT_EQ(display.conversionsAtPoint.size(), 21u);
  const std::vector<double> perPoint = PerPoint(display.conversionsAtPoint);
  const auto singles = std::count(perPoint.begin(), perPoint.end(), 1.0);
  EXPECT_GE(singles, 4);                // the points the jump overtook
  EXPECT_NEAR(perPoint.back(), 10, 1);  // and the schedule is kept afterwards
}

TEST_F(AcquisitionTest, LongPeriodsAreWaitedForInSlicesThatCountIntoOnePoint) {
  const TAcquisitionResult result = Run(Regime::Slow, 3, 1);
  ASSERT_EQ(points.size(), 4u);
  for (double count : PerPoint(display.conversionsAtPoint)) EXPECT_NEAR(count, 1000, 1);
  EXPECT_EQ(result.conversions, static_cast<std::uint64_t>(conversions));
  // The window heard from at least every 25 ms (plus one conversion).
  ASSERT_GE(display.keepAliveTimes.size(), 100u);
  for (std::size_t i = 1; i < display.keepAliveTimes.size(); ++i)
    EXPECT_LE(display.keepAliveTimes[i] - display.keepAliveTimes[i - 1], kKeepAliveSeconds + 1.5e-3) << i;
  EXPECT_EQ(display.readouts, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AcquisitionTest, EscStopsTheSlowerRegimesAtOnceButNotTheFastOne) {
  struct Case {
    Regime regime;
    Extended period;
    bool stops;
  };
  const Case cases[] = {{Regime::Slow, 0.2L, true}, {Regime::Medium, 0.05L, true}, {Regime::Fast, 0.005L, false}};
  for (const auto& c : cases) {
    RecordingDisplay esc(conversions, *sim);
    esc.escapeAtKeepAlive = 5;
    points.Clear();
    const TAcquisition a{*sim, *sim, 1, 2, R(c.period), calibration, points, run, esc};
    const TAcquisitionResult result = Acquire(c.regime, a);
    const std::size_t all = static_cast<std::size_t>(LastPointIndex(2, R(c.period))) + 1;
    EXPECT_EQ(result.stopped, c.stops);
    ASSERT_GT(esc.keepAliveTimes.size(), 5u);
    if (c.stops) {
      ASSERT_LT(points.size(), all);
      // The point being waited for when Esc came is not taken, nor any later
      // one; every point before it is.
      const double heard = esc.keepAliveTimes[5];
      const Extended last = points[points.size() - 1].time.Value();
      EXPECT_LE(last, heard);
      EXPECT_GT(last + c.period, heard);
      // The run ends there: the stop's own reading of the timer is the moment
      // Esc was heard.
      EXPECT_GE(run.lastElapsedTime->Value(), heard);
      EXPECT_LT(run.lastElapsedTime->Value(), heard + 0.002);
    } else {
      EXPECT_EQ(points.size(), all);
    }
    EXPECT_EQ(esc.repaints, c.regime == Regime::Fast ? 1 : 0);
  }
}

// A period of hours (or a method's huge one) keeps the current flowing for
// all of it: Esc heard during the wait ends the run there and then, with the
// points taken so far, in either slower regime's way of hearing it.
TEST_F(AcquisitionTest, EscDuringTheWaitOfALongPeriodEndsTheRunAtOnce) {
  sim->clock().SetConversionSeconds(1e-2);
  display.escapeAtKeepAlive = 100;  // after about 2.5 s of the first hour's wait
  const TAcquisitionResult result = Run(Regime::Slow, 4 * 3600, 3600);
  EXPECT_TRUE(result.stopped);
  ASSERT_EQ(points.size(), 1u) << "point 0 stays, the one due after an hour is not taken";
  EXPECT_EQ(points[0].time.Value(), 0);
  ASSERT_EQ(display.keepAliveTimes.size(), 101u) << "no turn after the stop";
  const double heard = display.keepAliveTimes.back();
  EXPECT_LT(sim->TimersElapsed(1) - heard, 0.02) << "no sampling after Esc";
  EXPECT_LT(run.lastElapsedTime->Value() - heard, 0.02);
  EXPECT_EQ(display.readouts, std::vector<int>{0});
}

// The pace check judges the sampling, never the window: a run whose points
// were all taken on time is not told it fell behind, however long the
// window's turns took, in the last point or at its end; a run whose
// per-point work outlasts the period still is.
TEST_F(AcquisitionTest, OnlyARunThatFellBehindLooksLate) {
  struct Case {
    const char* what;
    Regime regime;
    Extended timeMax, period;
    double keepAliveCost;  // seconds, in the points from `costlyFrom` on
    double costlyFrom;
    double plotCost;  // seconds per plotted point
    bool late;
  };
  const Case cases[] = {
      {"1 ms on a 25 ms axis", Regime::Fast, 0.025L, 0.001L, 0.002, 0, 0, false},
      {"2.5 ms on a 25 ms axis", Regime::Fast, 0.025L, 0.0025L, 0.002, 0, 0, false},
      {"5 ms on a 25 ms axis", Regime::Fast, 0.025L, 0.005L, 0.002, 0, 0, false},
      {"1 ms on a 60 ms axis", Regime::Fast, 0.06L, 0.001L, 0.002, 0, 0, false},
      {"slow turns in the last point", Regime::Slow, 0.2L, 0.1L, 0.03, 0.1001, 0, false},
      {"slow turns all along", Regime::Medium, 0.5L, 0.02L, 0.015, 0, 0, false},
      {"plotting outlasts the period", Regime::Medium, 0.5L, 0.01L, 0, 0, 0.015, true},
  };
  for (const Case& c : cases) {
    sim->clock().SetConversionSeconds(1e-5);
    display.keepAliveTimes.clear();
    display.keepAliveWork = [&] {
      if (sim->TimersElapsed(1) >= c.costlyFrom) sim->clock().Advance(c.keepAliveCost);
    };
    display.plotWork = [&] { sim->clock().Advance(c.plotCost); };
    const TAcquisitionResult result = Run(c.regime, c.timeMax, c.period);
    ASSERT_EQ(result.points, static_cast<std::size_t>(LastPointIndex(c.timeMax, R(c.period)) + 1)) << c.what;
    ASSERT_TRUE(run.lastElapsedTime.has_value());
    EXPECT_EQ(RunWasTooSlow(run.lastElapsedTime->Value(), c.timeMax), c.late)
        << c.what << ": ended at " << static_cast<double>(run.lastElapsedTime->Value());
    if (c.costlyFrom > 0) {
      // The window did get its turns in the last point.
      EXPECT_TRUE(std::any_of(display.keepAliveTimes.begin(), display.keepAliveTimes.end(), [&](double at) {
        return at > c.costlyFrom;
      })) << c.what;
    }
  }
}

}  // namespace
}  // namespace galvo
