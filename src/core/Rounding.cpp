#include "core/Rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace galvo {

std::int64_t RoundHalfEven(Extended x) {
  constexpr Extended kMax = 9223372036854775807.0L;
  if (std::isnan(x)) return 0;
  if (x >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (x <= -kMax) return std::numeric_limits<std::int64_t>::min();
  Extended r = std::round(x);  // halves away from zero
  if (std::fabs(r - x) == 0.5L && std::fmod(r, 2.0L) != 0.0L) r -= std::copysign(1.0L, x);
  return static_cast<std::int64_t>(r);
}

namespace {

// x lies exactly halfway between two neighbours at `decimals` decimals:
// x * 10^d * 2 is an odd integer. Since 5^d is odd, that holds exactly when
// x * 2^(d+1) is an odd integer, which is exact to test in binary.
bool IsDecimalTie(Extended x, int decimals) {
  const Extended z = std::ldexp(x, decimals + 1);
  return std::trunc(z) == z && std::fabs(std::fmod(z, 2.0L)) == 1.0L;
}

}  // namespace

std::string FormatFixed(Extended x, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(x)) return std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
  // to_chars rounds the exact binary value, ties to even, and never looks at
  // the locale. A tie is moved one step away from zero to round away instead.
  if (IsDecimalTie(x, decimals)) x = std::nextafter(x, std::copysign(std::numeric_limits<Extended>::infinity(), x));
  char buffer[5000];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace galvo
