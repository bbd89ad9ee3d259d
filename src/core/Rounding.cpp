#include "core/Rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace galvo {

std::int64_t RoundHalfEven(Extended x) {
  constexpr Extended kMax = 9223372036854775807.0L;   // 2^63 - 1, exact in Extended
  constexpr Extended kMin = -9223372036854775808.0L;  // -2^63
  if (std::isnan(x)) return 0;
  if (x >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (x <= kMin) return std::numeric_limits<std::int64_t>::min();
  // The program never changes the floating-point rounding mode, so the
  // default one, to nearest with ties to even, is exactly the rule; rintl is
  // one instruction, where round-and-fix-up costs a library call and fmod.
  return static_cast<std::int64_t>(std::rint(x));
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
  if (x == 0) x = 0;  // a zero that came out of arithmetic as -0 is no negative value
  // to_chars rounds the exact binary value, ties to even, and never looks at
  // the locale. A tie is moved one step away from zero to round away instead.
  if (IsDecimalTie(x, decimals)) x = std::nextafter(x, std::copysign(std::numeric_limits<Extended>::infinity(), x));
  // The largest Extended has 4933 integer digits.
  std::string text(4940 + static_cast<std::size_t>(decimals), '\0');
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return {};
  text.resize(static_cast<std::size_t>(end - text.data()));
  return text;
}

}  // namespace galvo
