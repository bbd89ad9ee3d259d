// The nearest point in time to a pixel column: the bisection over the
// indices and the look at its neighbours.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/NearestPoint.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "graph/GraphView.h"
#include "platform/RasterSurface.h"
#include "platform/headless/HeadlessTextRenderer.h"
#include "units/ValueParsing.h"

namespace galvo::testing {
namespace {

Real48 R(Extended v) { return *Real48::FromValue(v); }

TDataPointList Points(const std::vector<Extended>& times) {
  TDataPointList list;
  for (Extended t : times) list.Append({R(t), R(0)});
  return list;
}

// The run's grid: n points every `period` seconds from 0.
TDataPointList Grid(int n, Extended period) {
  TDataPointList list;
  for (int i = 0; i < n; ++i) list.Append({R(i * period), R(0)});
  return list;
}

// A graph from left 70 to right 970 showing 0 ... 100 s.
TGraphView GraphOf100Seconds() {
  const TMeasurementRecord record = TMeasurementRecord::Default();
  const TAxisScale time = *ParseTimeRange("0", "100 s");
  const TAxisScale potential = *ParsePotentialRange("-1", "1 V");
  TGraphView view;
  view.Resize(990, 700);
  // The frame fixes the mapping; a throwaway surface takes the drawing.
  PixelBuffer buffer(990, 700);
  HeadlessTextRenderer text;
  RasterSurface surface(buffer, text);
  view.DrawGraphFrame(surface, TGraphInputs{time, potential, record, TGraphStyle{}});
  return view;
}

struct NearestCase {
  const char* name;
  std::vector<Extended> times;
  Extended tc;
  std::size_t expected;
};
void PrintTo(const NearestCase& c, std::ostream* out) { *out << c.name; }

const NearestCase kCases[] = {
    {"a single point before it", {5}, 0, 0},
    {"a single point after it", {5}, 99, 0},
    {"before the first", {1, 2, 3, 4}, -10, 0},
    {"beyond the last", {1, 2, 3, 4}, 10, 3},
    {"exactly on a point", {1, 2, 3, 4, 5}, 3, 2},
    {"just below the midpoint", {0, 1}, 0.49L, 0},
    {"just above the midpoint", {0, 1}, 0.51L, 1},
    // Equal distances: the bisection's result stays, a neighbour wins only
    // when strictly nearer. The bisection ends after the time on some lists
    // and before it on others.
    {"tie, two points", {0, 1}, 0.5L, 1},
    {"tie between 1 and 2 of four", {0, 1, 2, 3}, 1.5L, 1},
    {"tie, ending after the time", {0, 2, 4}, 1, 1},
    {"tie, ending before the time", {0, 2, 4}, 3, 1},
    {"two points at one time", {0, 1, 1, 2}, 1, 1},
};

class NearestPointTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestPointTest, FindsTheNearestIndex) {
  const NearestCase& c = GetParam();
  EXPECT_EQ(NearestPointToTime(Points(c.times), c.tc), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NearestPointTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NearestCase>& p) {
                           std::string name;
                           for (const char* ch = p.param.name; *ch; ++ch)
                             name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                           return name;
                         });

// On every list length a run can give, the result is a point no other point
// is strictly nearer than (ties may go either way).
TEST(NearestPoint, NoPointIsNearerOnAnyLength) {
  for (int n : {1, 2, 3, 7, 100, 1000, 4097, 16001, 16100}) {
    const TDataPointList list = Grid(n, 0.005L);
    const Extended last = (n - 1) * 0.005L;
    for (int step = -3; step <= 403; ++step) {
      const Extended tc = last * step / 400 + 0.0007L * (step % 3);
      const std::size_t k = NearestPointToTime(list, tc);
      ASSERT_LT(k, list.size());
      const Extended found = std::fabs(tc - list[k].time.Value());
      for (std::size_t j : {k == 0 ? k : k - 1, k + 1 < list.size() ? k + 1 : k})
        EXPECT_LE(found, std::fabs(tc - list[j].time.Value()) + 1e-12L)
            << "n " << n << " tc " << static_cast<double>(tc);
    }
  }
}

// 16000 points every 5 ms end at 79.995 s, at column 70 + 719.955: every
// column right of it marks the last point, the column of a point marks it.
TEST(NearestPoint, ColumnsOfARunOnAHundredSecondAxis) {
  const TGraphView view = GraphOf100Seconds();
  const TDataPointList list = Grid(16000, 0.005L);
  EXPECT_EQ(view.T(160), 10);
  for (int x : {790, 791, 800, 969, 970}) EXPECT_EQ(FindNearestPoint(list, view, x), 15999u) << x;
  // Column 160 is 10 s, the point at index 2000; column 70 is 0 s.
  EXPECT_EQ(FindNearestPoint(list, view, 160), 2000u);
  EXPECT_EQ(FindNearestPoint(list, view, 70), 0u);
  EXPECT_EQ(FindNearestPoint(list, view, 71), 22u);  // 0.1111 s: 0.110 is nearer than 0.115
  EXPECT_EQ(FindNearestPoint(list, view, 10), 0u);
}

}  // namespace
}  // namespace galvo::testing
