// The analysis over a bare point list, as the converter uses it: the
// direction of the rise and the points it refuses.

#include <gtest/gtest.h>

#include <vector>

#include "chrono/Transition.h"
#include "drivers/sim/ElectrochemicalCell.h"

namespace galvo {
namespace {

// The default cell at 1 uA, sampled every 10 ms for 100 s, without noise.
std::vector<TDataPoint> DefaultCellPoints() {
  ElectrochemicalCell cell(CellParameters{}, 0.0);
  cell.SetCurrent(0.0, 1e-6);
  std::vector<TDataPoint> points;
  for (int k = 0; k <= 10000; ++k) {
    const double t = k * 0.01;
    points.push_back({*Real48::FromValue(t), *Real48::FromValue(cell.Voltage(t))});
  }
  return points;
}

TEST(FindTransition, ARisingOrAFallingCurveGivesTheSameTau) {
  std::vector<TDataPoint> points = DefaultCellPoints();
  const TTransitionSearch rising = FindTransition(points, 1);
  ASSERT_TRUE(rising.found);
  const TTransitionSearch read = FindTransition(points, 0);
  ASSERT_TRUE(read.found);
  EXPECT_EQ(read.found->tau, rising.found->tau);
  // The same chronopotentiogram of a reduction: mirrored about 0 V.
  for (TDataPoint& p : points) p.potential = *Real48::FromValue(-p.potential.Value());
  const TTransitionSearch falling = FindTransition(points, -1);
  ASSERT_TRUE(falling.found);
  EXPECT_EQ(falling.found->tau, rising.found->tau);
  EXPECT_EQ(falling.found->quarterPotential, -rising.found->quarterPotential);
  // A rise looked for the wrong way finds none.
  EXPECT_FALSE(FindTransition(points, 1).found);
}

TEST(FindTransition, TimesFromTheFirstPointAndInIncreasingOrder) {
  std::vector<TDataPoint> points = DefaultCellPoints();
  const Extended tau = FindTransition(points, 1).found->tau;
  // A file whose run started at 1000 s: the same tau, from its first point.
  std::vector<TDataPoint> later = points;
  for (TDataPoint& p : later) p.time = *Real48::FromValue(p.time.Value() + 1000);
  const TTransitionSearch shifted = FindTransition(later, 1);
  ASSERT_TRUE(shifted.found);
  EXPECT_NEAR(static_cast<double>(shifted.found->tau), static_cast<double>(tau), 1e-3);
  EXPECT_EQ(shifted.found->start, 1000);
  std::swap(points[5000], points[5001]);
  const TTransitionSearch swapped = FindTransition(points, 1);
  EXPECT_FALSE(swapped.found);
  EXPECT_EQ(swapped.reason, NoTransition::TimesNotIncreasing);
}

}  // namespace
}  // namespace galvo
