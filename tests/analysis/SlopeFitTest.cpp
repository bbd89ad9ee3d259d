// The least-squares slope between two marks and its read-out text.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/SlopeFit.h"
#include "data/DataPoint.h"
#include "support/CommaLocale.h"

namespace galvo::testing {
namespace {

Real48 R(Extended v) { return *Real48::FromValue(v); }

using Samples = std::vector<std::pair<Extended, Extended>>;  // time, potential

// n points every `period` seconds from `start`, on the curve u(t).
Samples Curve(int n, Extended start, Extended period, const std::function<Extended(Extended)>& u) {
  Samples samples;
  for (int i = 0; i < n; ++i) {
    const Extended t = start + i * period;
    samples.emplace_back(t, u(t));
  }
  return samples;
}

TDataPointList ListOf(const Samples& samples) {
  TDataPointList list;
  for (const auto& [t, u] : samples) list.Append({R(t), R(u)});
  return list;
}

struct FitCase {
  const char* name;
  Samples points;
  std::size_t first;
  std::size_t second;
  const char* text;
};
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

std::vector<FitCase> Cases() {
  auto line = [](Extended t) { return 0.001L * t + 0.2L; };
  return {
      {"exact line", Curve(1001, 0, 0.01L, line), 0, 1000, "1.00 mV/s   205.0 mV   5.00 s"},
      // Times below one second make the first pivot the later row.
      {"exact line below one second", Curve(51, 0, 0.01L, line), 0, 50, "1.00 mV/s   200.3 mV   0.25 s"},
      {"exact line, marks exchanged", Curve(1001, 0, 0.01L, line), 1000, 0, "1.00 mV/s   205.0 mV   5.00 s"},
      {"a stretch inside the list", Curve(1001, 0, 0.01L, line), 200, 300, "1.00 mV/s   202.5 mV   2.50 s"},
      {"two adjacent points", {{1, 0}, {2, 0.1L}, {2.5L, 0.3L}}, 2, 1, "400.00 mV/s   200.0 mV   2.25 s"},
      {"negative slope and mean", Curve(101, 0, 0.1L, [](Extended t) { return -0.5L - 0.002L * t; }), 0, 100,
       "-2.00 mV/s   -510.0 mV   5.00 s"},
  };
}

class SlopeFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(SlopeFitTest, ReadsOutTheFittedLine) {
  const FitCase& c = GetParam();
  const auto fit = FitSlope(ListOf(c.points), c.first, c.second);
  ASSERT_TRUE(fit.has_value());
  EXPECT_EQ(SlopeText(*fit), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlopeFitTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FitCase>& p) {
                           std::string name;
                           for (const char* ch = p.param.name; *ch; ++ch)
                             name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                           return name;
                         });

// The order of the marks does not change a bit of the result.
TEST(SlopeFit, ExchangedMarksGiveTheSameBytes) {
  const TDataPointList list = ListOf(Curve(500, 3, 0.02L, [](Extended t) { return 0.3L * std::sin(t) - 0.1L; }));
  const auto forward = FitSlope(list, 17, 433);
  const auto backward = FitSlope(list, 433, 17);
  ASSERT_TRUE(forward && backward);
  EXPECT_EQ(forward->slope, backward->slope);
  EXPECT_EQ(forward->meanPotential, backward->meanPotential);
  EXPECT_EQ(forward->meanTime, backward->meanTime);
}

// A whole run of a curved potential: the elimination agrees with the closed
// form of the least-squares slope as far as sums kept in 6-byte reals over
// 16001 points allow, and so in every digit the read-out shows.
TEST(SlopeFit, AgreesWithTheClosedFormOverARun) {
  const TDataPointList list =
      ListOf(Curve(16001, 0, 0.005L, [](Extended t) { return 0.4L * std::tanh((t - 40) / 7) + 0.05L; }));
  Extended st = 0, su = 0, stt = 0, stu = 0;
  for (const TDataPoint& p : list) {
    const Extended t = p.time.Value(), u = p.potential.Value();
    st += t, su += u, stt += t * t, stu += t * u;
  }
  const Extended n = 16001;
  const Extended slope = (n * stu - st * su) / (n * stt - st * st);
  const auto fit = FitSlope(list, 0, 16000);
  ASSERT_TRUE(fit.has_value());
  EXPECT_NEAR(static_cast<double>(fit->slope.Value()), static_cast<double>(slope),
              1e-4 * std::fabs(static_cast<double>(slope)));
  EXPECT_EQ(SlopeText(*fit), SlopeText({R(slope), R(su / n), R(st / n)}));
  EXPECT_NEAR(static_cast<double>(fit->meanTime.Value()), 40.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(fit->meanPotential.Value()), static_cast<double>(su / n), 1e-9);
}

// Points all at one time have no slope. Written out, the elimination meets
// an exact zero pivot only where the rounding cancels (at t = 1); elsewhere
// it would divide by a rounding residue and show a made-up slope.
TEST(SlopeFit, NoSlopeWhenAllPointsShareOneTime) {
  for (Extended t : {1.0L, 5.0L, 0.005L, 79.995L, 0.0L})
    for (int n : {2, 3, 1000}) {
      TDataPointList list;
      for (int i = 0; i < n; ++i) list.Append({R(t), R(0.1L * i)});
      EXPECT_FALSE(FitSlope(list, 0, n - 1).has_value()) << "t " << static_cast<double>(t) << " n " << n;
    }
  // One point at another time is enough for a slope.
  TDataPointList list;
  for (int i = 0; i < 5; ++i) list.Append({R(5), R(0)});
  list.Append({R(6), R(0.6L)});
  const auto fit = FitSlope(list, 0, 5);
  ASSERT_TRUE(fit.has_value());
  EXPECT_EQ(SlopeText(*fit), "600.00 mV/s   100.0 mV   5.17 s");
}

TEST(SlopeFit, TextRoundsHalfAwayAndUsesAPointInEveryLocale) {
  CommaLocale comma;
  GALVO_REQUIRE_COMMA_LOCALE(comma);
  EXPECT_EQ(SlopeText({R(0.0012345L), R(-0.25L), R(12.5L)}), "1.23 mV/s   -250.0 mV   12.50 s");
  // 0.125 s and 2.375 s are exact binary halves at the second decimal: away
  // from zero, where the C library would round to even.
  EXPECT_EQ(SlopeText({R(-0.003L), R(0), R(0.125L)}), "-3.00 mV/s   0.0 mV   0.13 s");
  EXPECT_EQ(SlopeText({R(-0.003L), R(0), R(2.375L)}), "-3.00 mV/s   0.0 mV   2.38 s");
  EXPECT_EQ(SlopeText({R(0.25L), R(1.5L), R(1234.5L)}), "250.00 mV/s   1500.0 mV   1234.50 s");
}

}  // namespace
}  // namespace galvo::testing
