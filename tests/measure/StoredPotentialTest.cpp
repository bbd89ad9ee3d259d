// What a run stores, through the Run command of the window: each point's
// potential is the calibrated mean of that point's conversions, rounded once
// to the 6-byte real; the current range follows the current; the curve
// stays inside the graph rectangle.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MessageCodes.h"
#include "SimAppFixture.h"
#include "calib/CalibrationTable.h"
#include "measure/OffAxisNotice.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

Real48 R(Extended x) { return *Real48::FromValue(x); }

bool SameBytes(Real48 a, Real48 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct TRegimeCase {
  const char* name;
  const char* timeMax;
  Extended period;
  std::size_t points;
};

class StoredPotentialTest : public AppTest, public ::testing::WithParamInterface<TRegimeCase> {};

// Codes whose means are fractions, a calibration that is far from neutral on
// the range the run reads, and a conversion to volts that is not the
// identity: dropping the calibration, storing the last conversion, or
// truncating the mean each change the stored bytes.
TEST_P(StoredPotentialTest, EachPointIsTheCalibratedMeanOfItsConversions) {
  const TRegimeCase& c = GetParam();
  StartApp();
  instrument.rawCycle = {33768, 33769, 33771, 33774, 33770};
  instrument.adcRange = 3;
  instrument.elapsedStep = 1e-4;  // about 20 conversions per fast point
  TCalibrationTable table = TCalibrationTable::Neutral();
  table.PotentialOffset[3] = R(0.0123L);
  table.PotentialGain[3] = R(1.0456L);
  table.PotentialOffset[0] = R(-0.5L);  // another range: must not be used
  StateOf(window()).calibration = table;
  CurrentOf(window()).record.timeMax.Set(c.timeMax);
  CurrentOf(window()).record.period = R(c.period);
  CurrentOf(window()).DeriveValues();

  window().OnCommand(cmd::kRun);

  const TDataPointList& points = PointsOf(window());
  ASSERT_EQ(points.size(), c.points);
  ASSERT_EQ(instrument.readSums.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& read = instrument.readSums[i];
    if (i > 0) {  // point 0 is due at once
      ASSERT_GT(read.count, 1u) << i;
    }
    // The mean is handed over as the nearest 6-byte real of sum / count.
    const Extended mean = R(static_cast<Extended>(read.sum) / static_cast<Extended>(read.count)).Value();
    EXPECT_EQ(static_cast<Extended>(instrument.meansAsked[i]), mean) << i;
    const Extended volts = (mean / 32768.0L - 1.0L) * 2.0L;
    const Real48 expected = R((volts - 0.0123L) * R(1.0456L).Value());
    EXPECT_TRUE(SameBytes(points[i].potential, expected))
        << c.name << " point " << i << ": " << static_cast<double>(points[i].potential.Value()) << " vs "
        << static_cast<double>(expected.Value());
    EXPECT_TRUE(SameBytes(points[i].time, R(static_cast<Extended>(i) * R(c.period).Value()))) << i;
  }
  EXPECT_TRUE(SameBytes(StateOf(window()).run.lastPotential, points[points.size() - 1].potential));
}

INSTANTIATE_TEST_SUITE_P(Regimes, StoredPotentialTest,
                         ::testing::Values(TRegimeCase{"slow", "1 s", 0.2L, 6},
                                           TRegimeCase{"medium", "200 ms", 0.02L, 11},
                                           TRegimeCase{"fast", "20 ms", 0.002L, 11}),
                         [](const ::testing::TestParamInfo<TRegimeCase>& p) { return std::string(p.param.name); });

// The galvanostat is set for half the current as its full scale: the
// smallest range that covers I / 2, shown in field 906 once the current
// flows. Currents near a range's full scale tell I / 2 from I and 2 I.
struct TRangeCase {
  const char* current;
  const char* range;  // field 906, "%4u" of the range index
};

class CurrentRangeTest : public SimAppTest, public ::testing::WithParamInterface<TRangeCase> {};

TEST_P(CurrentRangeTest, TheRunSelectsTheSmallestRangeCoveringHalfTheCurrent) {
  StartApp("load = resistor\nresistor = 100\nnoise = 0\nerrors = no\n");
  SetAxisAndPeriod("100 ms", 0.01L);
  CurrentOf(window()).record.current.Set(GetParam().current);
  CurrentOf(window()).DeriveValues();
  window().OnCommand(cmd::kRun);
  EXPECT_EQ(host->ChildText(ids::kRangeField), GetParam().range) << GetParam().current;
  // No problem is told; the large currents put the cell's potential above
  // the default axis, which the run's one notice says.
  for (const THeadlessMessageBox& box : host->MessageBoxes())
    EXPECT_EQ(box.text, "All points lie above the potential axis" + std::string(kShowThemText)) << GetParam().current;
}

INSTANTIATE_TEST_SUITE_P(Currents, CurrentRangeTest,
                         ::testing::Values(TRangeCase{"150 mA", "   0"},   // 75 mA: 100 mA
                                           TRangeCase{"15 mA", "   1"},    // 7.5 mA: 10 mA
                                           TRangeCase{"1.5 mA", "   2"},   // 0.75 mA: 1 mA
                                           TRangeCase{"1.5 uA", "   5"},   // 0.75 uA: 1 uA
                                           TRangeCase{"150 nA", "   6"},   // 75 nA: 100 nA
                                           TRangeCase{"3 uA", "   4"},     // 1.5 uA: 10 uA
                                           TRangeCase{"15 nA", "   7"}));  // 7.5 nA: 10 nA

// The curve leaves the axis range above and below; after the run and after a
// later repaint, no pixel of the curve colour lies outside the graph
// rectangle, and the curve is there inside it.
TEST_F(AppTest, TheCurveIsClippedToTheGraphRectangle) {
  StartApp();
  const TColour curve = TColour::Rgb(201, 17, 133);
  StateOf(window()).settings.lineColour = curve;
  window().OnCommand(cmd::kGraphSetup);  // Cancel: the pen is made anew from the settings
  // 1.9 V and -1.9 V against a -1 ... 1 V axis, alternating per point.
  instrument.rawCycle.assign(200, 63897);
  instrument.rawCycle.resize(400, 1639);
  CurrentOf(window()).record.timeMax.Set("2 s");
  CurrentOf(window()).record.period = R(0.1L);
  CurrentOf(window()).DeriveValues();

  for (bool repaint : {false, true}) {
    if (repaint)
      window().RepaintNow();
    else
      window().OnCommand(cmd::kRun);
    const TRect g = StateOf(window()).graph.GraphRect();
    const PixelBuffer& pixels = host->Pixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < pixels.height(); ++y)
      for (int x = 0; x < pixels.width(); ++x)
        if (pixels.row(y)[x] == curve.Argb()) {
          const bool in = x >= g.left && x < g.right && y >= g.top && y < g.bottom;
          (in ? inside : outside) += 1;
        }
    EXPECT_EQ(outside, 0) << (repaint ? "repaint" : "run");
    EXPECT_GT(inside, 100) << (repaint ? "repaint" : "run");
  }
}

}  // namespace
}  // namespace galvo::testing
