#pragma once
// The two rounding rules of the program.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Real48.h"

namespace galvo {

// A real that becomes a pixel coordinate or an index: nearest integer,
// halves to the even neighbour. Values beyond the int64 range saturate.
std::int64_t RoundHalfEven(Extended x);

namespace rounding_detail {

constexpr Extended PowerOfTwo(int exponent) {
  Extended p = 1;
  for (int i = 0; i < exponent; ++i) p *= 2;
  return p;
}

// 1.5 * 2^(p-1), p being the precision of Extended. From 2^(p-1) on the
// format's step is exactly 1, so for |x| < 2^(p-2) the sum x + kShift is
// an integer rounded by the arithmetic itself (to nearest, halves to even:
// the default rounding, which the program never changes), and taking
// kShift off again is exact.
inline constexpr Extended kShift = 1.5L * PowerOfTwo(std::numeric_limits<Extended>::digits - 1);

// The sum does round like that in every binary format of fixed precision
// (double, the 80-bit extended format, quadruple); a long double made of a
// pair of doubles keeps both parts and does not.
inline constexpr bool kShiftRounds = std::numeric_limits<Extended>::radix == 2 &&
                                     std::numeric_limits<Extended>::digits >= 24 && (0.5L + kShift) - kShift == 0 &&
                                     (1.5L + kShift) - kShift == 2 && (2.5L + kShift) - kShift == 2 &&
                                     (-2.5L + kShift) - kShift == -2 && (0.75L + kShift) - kShift == 1;

}  // namespace rounding_detail

// Inputs of NearestSmallInteger up to this magnitude.
inline constexpr Extended kSmallIntegerReach = 1 << 20;

// The nearest integer to x, halves to the even neighbour, for
// |x| <= kSmallIntegerReach, inline and without a library call (which costs
// more than the rest of a point's mapping on the graph).
inline int NearestSmallInteger(Extended x) {
  if constexpr (rounding_detail::kShiftRounds) {
    // A small integer goes through a double exactly, and converting a double
    // is cheaper than converting an extended value.
    return static_cast<int>(static_cast<double>((x + rounding_detail::kShift) - rounding_detail::kShift));
  } else {
    return static_cast<int>(std::lrint(x));
  }
}

// Fixed-point text with exactly `decimals` decimals (no point when 0),
// rounded half away from zero on the exact binary value of x, '.' as the
// decimal point whatever the C locale says. A negative value keeps its "-"
// even when it rounds to zero ("-0.000"). No filling spaces.
std::string FormatFixed(Extended x, int decimals);

// The longest text WriteFixed writes: sign, 20 digits, point, 19 decimals.
inline constexpr std::size_t kFixedTextMax = 48;

// FormatFixed's text written at `at` (room for kFixedTextMax characters),
// for the texts of ordinary sizes: at most 19 decimals and |x| x 10^decimals
// below 2^64, so at most 20 digits. Returns the end, or nullptr (and nothing
// written) for any other value, which FormatFixed still writes. Long columns of numbers are written
// this way without a string per number.
char* WriteFixed(char* at, Extended x, int decimals);
// The same for a stored value as it is, read from its bytes.
char* WriteFixed(char* at, const Real48& value, int decimals);

}  // namespace galvo
