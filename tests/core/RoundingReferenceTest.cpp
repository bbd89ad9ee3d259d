// The rounding rules against references computed another way: RoundHalfEven
// against rintl with the documented saturation, FormatFixed against exact
// decimal arithmetic on values that are binary fractions, so that every tie
// is known exactly, in the short texts of the files and the long ones of the
// largest values alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "core/Rounding.h"

namespace galvo {
namespace {

__extension__ typedef unsigned __int128 Wide;

std::int64_t ReferenceRound(Extended x) {
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775807.0L) return std::numeric_limits<std::int64_t>::max();
  if (x <= -9223372036854775808.0L) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::rint(x));
}

TEST(RoundHalfEvenReference, EveryRangeAndEveryBoundary) {
  std::mt19937_64 rng(3);
  auto between = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  for (int k = 0; k < 300000; ++k) {
    // Binary fractions of every size: halves and quarters where the step is
    // fine enough, plain integers where it is not.
    const Extended x = std::ldexp(static_cast<Extended>(between(std::numeric_limits<std::int64_t>::min() / 2,
                                                                std::numeric_limits<std::int64_t>::max() / 2)),
                                  static_cast<int>(between(-70, 4)));
    ASSERT_EQ(RoundHalfEven(x), ReferenceRound(x)) << static_cast<double>(x);
  }
  const Extended inf = std::numeric_limits<Extended>::infinity();
  for (int e = 0; e <= 65; ++e) {
    for (const Extended d : {0.0L, 0.5L, -0.5L, 1.5L}) {
      const Extended base = std::ldexp(1.0L, e) + d;
      for (const Extended x : {base, std::nextafter(base, inf), std::nextafter(base, -inf)}) {
        EXPECT_EQ(RoundHalfEven(x), ReferenceRound(x)) << "2^" << e << " " << static_cast<double>(d);
        EXPECT_EQ(RoundHalfEven(-x), ReferenceRound(-x)) << "-2^" << e << " " << static_cast<double>(d);
      }
    }
  }
  EXPECT_EQ(RoundHalfEven(inf), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(RoundHalfEven(-inf), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<Extended>::denorm_min()), 0);
}

// The decimal digits of an unsigned 128-bit integer.
std::string Digits(Wide v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

// magnitude / 2^m with `decimals` decimals, half away from zero, from exact
// integers: magnitude * 10^decimals * 2 must stay within 128 bits.
std::string ReferenceFixed(bool negative, Wide magnitude, int m, int decimals) {
  Wide scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // round(magnitude * 10^d / 2^m), halves up in magnitude.
  const Wide scaled = (magnitude * scale * 2 + (Wide{1} << m)) >> (m + 1);
  std::string digits = Digits(scaled);
  if (digits.size() <= static_cast<std::size_t>(decimals))
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
  if (decimals > 0) text += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
  return text;
}

std::string ReferenceFixed(std::int64_t k, int m, int decimals) {
  const bool negative = k < 0;
  return ReferenceFixed(negative, negative ? Wide(-(k + 1)) + 1 : Wide(k), m, decimals);
}

TEST(FormatFixedReference, BinaryFractionsRoundHalfAwayFromZeroExactly) {
  std::mt19937_64 rng(5);
  auto between = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  for (int n = 0; n < 100000; ++n) {
    const int decimals = static_cast<int>(between(0, 9));
    const int m = static_cast<int>(between(0, 30));
    // Below 2^40: k * 10^9 * 2 stays far inside 128 bits. Small numerators
    // make ties frequent (k / 2^m with m <= decimals + 1 is a tie or exact).
    const std::int64_t k = n % 2 ? between(-(std::int64_t{1} << 40), std::int64_t{1} << 40) : between(-4000, 4000);
    const Extended x = std::ldexp(static_cast<Extended>(k), -m);
    ASSERT_EQ(FormatFixed(x, decimals), ReferenceFixed(k, m, decimals)) << k << " / 2^" << m << ", " << decimals;
  }
}

// Values whose 64 significant bits are all in use, so large that |x| * 10^d
// reaches 2^64 and more: there one unit in the last binary place is half a
// decimal unit or more, and every tie must still go away from zero.
TEST(FormatFixedReference, FullSignificandsBeyondTwoTo64Units) {
  std::mt19937_64 rng(11);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int ties = 0;
  int large = 0;
  for (int n = 0; n < 200000; ++n) {
    // 10^18 * 2^64 * 2 stays within 128 bits.
    const int decimals = between(0, 18);
    std::uint64_t significand = rng() | (std::uint64_t{1} << 63);
    int m = 0;
    if (n % 2 == 0 && decimals > 0) {
      // x * 2^(d+1) odd: exactly halfway between two texts.
      m = decimals + 1;
      significand |= 1;
      ++ties;
    } else {
      // From values with no fraction up to ones just below 2^64 units.
      m = between(0, 3 * decimals + 3);
    }
    const bool negative = rng() % 2 != 0;
    const Extended magnitude = std::ldexp(static_cast<Extended>(significand), -m);
    if (magnitude * std::pow(10.0L, decimals) >= 18446744073709551616.0L) ++large;
    const Extended x = negative ? -magnitude : magnitude;
    ASSERT_EQ(FormatFixed(x, decimals), ReferenceFixed(negative, Wide{significand}, m, decimals))
        << (negative ? "-" : "") << significand << " / 2^" << m << ", " << decimals;
  }
  EXPECT_GT(ties, 50000);
  EXPECT_GT(large, 100000);
}

// Numerators with as many significant bits as Extended holds (up to 62),
// among them runs of ones just below a power of two, whose nearest double
// is that power: the bits that a double does not hold must still count.
TEST(FormatFixedReference, FullSignificandsRoundHalfAwayFromZeroExactly) {
  std::mt19937_64 rng(8);
  auto between = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  const int bits = std::min(62, std::numeric_limits<Extended>::digits - 1);
  const std::int64_t largest = (std::int64_t{1} << bits) - 1;
  for (int n = 0; n < 100000; ++n) {
    const int decimals = static_cast<int>(between(0, 9));
    const int m = static_cast<int>(between(0, 90));
    std::int64_t k = between(-largest, largest);
    if (n % 4 == 1) k = (std::int64_t{1} << between(54, bits)) - between(1, 3);
    if (n % 8 == 3) k = -k;
    const Extended x = std::ldexp(static_cast<Extended>(k), -m);
    ASSERT_EQ(FormatFixed(x, decimals), ReferenceFixed(k, m, decimals)) << k << " / 2^" << m << ", " << decimals;
  }
}

// Powers of two from a few digits to far beyond what the short buffer
// holds, so that both ways of writing the text are taken.
TEST(FormatFixedReference, LongTextsAreWrittenWhole) {
  std::string power = "1";  // 2^e in decimal
  for (int e = 0; e <= 1200; ++e) {
    for (const int decimals : {0, 2}) {
      const std::string expected = power + (decimals ? ".00" : "");
      ASSERT_EQ(FormatFixed(std::ldexp(1.0L, e), decimals), expected) << "2^" << e;
      ASSERT_EQ(FormatFixed(-std::ldexp(1.0L, e), decimals), "-" + expected) << "-2^" << e;
    }
    int carry = 0;
    for (auto it = power.rbegin(); it != power.rend(); ++it) {
      const int d = (*it - '0') * 2 + carry;
      *it = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
    if (carry) power.insert(power.begin(), '1');
  }
}

}  // namespace
}  // namespace galvo
