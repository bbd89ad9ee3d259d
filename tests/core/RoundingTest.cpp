/*
 * Two rounding rules are pinned down by tables: RoundHalfEven sends ties to the even integer,
 * while FormatFixed sends them away from zero in the written decimals. The same 2.5 is therefore 2
 * in one and "3" in the other. The FormatFixed table runs a second time under a comma locale and
 * must give the same texts, and a last test covers very long results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Rounding.h"
#include "support/CommaLocale.h"

namespace galvo {
namespace {

// Values outside the 64-bit range saturate to kMax or kMin, and NaN gives 0. The cases next to the
// limits need an Extended with a 64-bit significand: -9223372036854775807 must stay apart from
// kMin, one below it.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    Extended x;
    std::int64_t expected;
  } cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {3.5L, 4},
      {-0.5L, 0},
      {-1.5L, -2},
      {-2.5L, -2},
      {2.49L, 2},
      {2.51L, 3},
      {-2.51L, -3},
      {7.0L, 7},
      {0.0L, 0},
      {1e30L, kMax},
      {-1e30L, kMin},
      {9223372036854775807.0L, kMax},
      {-9223372036854775807.0L, -kMax},
      {-9223372036854775808.0L, kMin},
      {4503599627370496.5L, 4503599627370496},
      {std::numeric_limits<Extended>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << static_cast<double>(c.x);
}

struct FixedCase {
  Extended x;
  int decimals;
  const char* expected;
};

// A tie is judged on the scaled value: 0.125 at two decimals is 12.5 hundredths, which becomes 13
// and "0.13". A negative value that rounds to nothing keeps its minus, as in "-0.000", but
// negative zero itself is written without one.
const FixedCase kFixedCases[] = {
    {0.125L, 2, "0.13"},
    {-0.125L, 2, "-0.13"},
    {12.25L, 1, "12.3"},
    {-12.25L, 1, "-12.3"},
    {87.5L, 1, "87.5"},
    {2.5L, 0, "3"},
    {0.5L, 0, "1"},
    {-0.5L, 0, "-1"},
    {-0.0004L, 3, "-0.000"},
    {0.0004L, 3, "0.000"},
    {0.0L, 2, "0.00"},
    {-0.0L, 1, "0.0"},
    {7.0L, 3, "7.000"},
    {123.456L, 0, "123"},
    {1e20L, 0, "100000000000000000000"},
    // The exact binary value decides, not the decimal text: the double
    // nearest to 1.005 lies below it.
    {1.005, 2, "1.00"},
    {0.0625L, 3, "0.063"},
    {0.1L, 4, "0.1000"},
    {9.99996L, 4, "10.0000"},
    // Ties beyond the integer arithmetic: 2^-21 = 0.000000476837158203125
    // and 2^61 + 0.25 at one decimal.
    {0x1p-21L, 20, "0.00000047683715820313"},
    {-0x1p-21L, 20, "-0.00000047683715820313"},
    {0x1p61L + 0.25L, 1, "2305843009213693952.3"},
    {-0x1p61L - 0.25L, 1, "-2305843009213693952.3"},
    // Ties whose digits do not fit 64 bits, where one step of the binary
    // value is larger than the last decimal.
    {70368744177663.9921875L, 6, "70368744177663.992188"},
    {-70368744177663.9921875L, 6, "-70368744177663.992188"},
    {1099511627776.000000476837158203125L, 20, "1099511627776.00000047683715820313"},
    {-1099511627776.000000476837158203125L, 20, "-1099511627776.00000047683715820313"},
};

TEST(FormatFixed, RoundsHalfAwayFromZeroOnTheExactValue) {
  for (const auto& c : kFixedCases) EXPECT_EQ(FormatFixed(c.x, c.decimals), c.expected) << c.expected;
}

TEST(FormatFixed, WritesAPointWhateverTheLocale) {
  // Must stay in scope until the loop ends, since leaving it restores the previous locale.
  testing::CommaLocale locale;
  GALVO_REQUIRE_COMMA_LOCALE(locale);
  for (const auto& c : kFixedCases) EXPECT_EQ(FormatFixed(c.x, c.decimals), c.expected) << c.expected;
}

TEST(FormatFixed, WritesTheWholeRangeOfExtended) {
  const std::string largest = FormatFixed(std::numeric_limits<Extended>::max(), 2);
  // The largest Extended is about 1.18973e4932, so it has 4933 integer digits; the point and two
  // decimals add 3.
  EXPECT_EQ(largest.size(), 4933u + 3u);
  EXPECT_EQ(largest.substr(0, 6), "118973");
  EXPECT_EQ(FormatFixed(1.0L, 40), "1." + std::string(40, '0'));
}

}  // namespace
}  // namespace galvo
