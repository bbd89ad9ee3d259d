#pragma once
// Rounding a double to the nearest Real48 value, cheap enough for the
// sampling loop (the timer is read once per conversion). A Real48 keeps 40
// significant bits; a double keeps 53, so the low 13 bits go, ties away from
// zero. Equal to RoundToReal48 for every double the instrument produces.

#include <bit>
#include <cmath>
#include <cstdint>

namespace galvo {

inline double RoundDoubleToReal48(double x) {
  constexpr double kSmallest = 0x1p-128;
  if (!std::isfinite(x)) return x;
  if (std::fabs(x) < kSmallest) return 0.0;
  auto bits = std::bit_cast<std::uint64_t>(x);
  bits += std::uint64_t{1} << 12;           // half of the last kept bit: ties go up in magnitude
  bits &= ~((std::uint64_t{1} << 13) - 1);  // a carry into the exponent is the right result
  return std::bit_cast<double>(bits);
}

}  // namespace galvo
