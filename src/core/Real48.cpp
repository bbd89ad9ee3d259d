#include "core/Real48.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace galvo {
namespace {

// Every Real48 value is a double (40 significant bits, exponents -128..126),
// so decoding builds the double's bits and widens it exactly.
static_assert(std::numeric_limits<double>::is_iec559);

constexpr int kReal48Bias = 129;
// A double keeps 53 significant bits, a Real48 40: the low 13 go.
constexpr int kDroppedBits = 52 - 39;
constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
constexpr std::uint64_t kHalfOfKept = std::uint64_t{1} << (kDroppedBits - 1);
constexpr std::uint64_t kSmallestBits = std::uint64_t{1023 - 128} << 52;  // 2^-128 as a double

}  // namespace

std::optional<Real48> Real48::FromValue(Extended x) {
  // Nearest, ties away from zero, in two parts: the nearest double, and the
  // sign of what it leaves over (a rounded difference keeps the sign of the
  // exact one, and is 0 only when that is). Only where the double lies
  // exactly half-way between two Real48 neighbours, or on the smallest one,
  // does the rest decide; elsewhere the double is on the same side as x.
  const double high = static_cast<double>(x);
  std::uint64_t bits = std::bit_cast<std::uint64_t>(high);
  const bool negative = (bits >> 63) != 0;
  bits &= ~(std::uint64_t{1} << 63);
  auto restIsNegative = [&] { return std::fabs(x) < static_cast<Extended>(std::fabs(high)); };
  const int exponentField = static_cast<int>(bits >> 52);
  // 2^127 and beyond, infinity, NaN; an x just below 2^127 whose double is
  // 2^127 rounds up to it anyway.
  if (exponentField >= 1023 + 127) return std::nullopt;
  Real48 r;
  if (exponentField < 1023 - 128) return r;
  if (bits == kSmallestBits && restIsNegative()) return r;  // just below 2^-128
  const std::uint64_t dropped = bits & kDroppedMask;
  bits &= ~kDroppedMask;
  if (dropped > kHalfOfKept || (dropped == kHalfOfKept && !restIsNegative())) {
    bits += kDroppedMask + 1;  // a carry into the exponent is the right result
  }
  const int biased = static_cast<int>(bits >> 52) - 1023 + kReal48Bias;
  if (biased > 255) return std::nullopt;  // rounded up to 2^127
  const std::uint64_t fraction = (bits >> kDroppedBits) & ((std::uint64_t{1} << 39) - 1);
  r.bytes_[0] = static_cast<std::uint8_t>(biased);
  for (int i = 0; i < 5; ++i) r.bytes_[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (negative) r.bytes_[5] |= 0x80;
  return r;
}

Real48 Real48::FromValueSaturating(Extended x) {
  if (std::isnan(x)) return Real48{};
  if (auto r = FromValue(x)) return *r;
  Real48 r;
  r.bytes_ = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  if (std::signbit(x)) r.bytes_[5] |= 0x80;
  return r;
}

Real48 Real48::FromBytes(std::span<const std::uint8_t, kSize> bytes) {
  Real48 r;
  std::memcpy(r.bytes_.data(), bytes.data(), kSize);
  return r;
}

Real48 Real48::FromBytes(const std::uint8_t* bytes) {
  Real48 r;
  std::memcpy(r.bytes_.data(), bytes, kSize);
  return r;
}

// Called for every point of every redraw, so the six bytes are put together
// as two little-endian words (which compilers read with two loads, whatever
// the host's own byte order is) and rearranged without a loop.
void Real48::WriteTo(std::uint8_t* out) const { std::memcpy(out, bytes_.data(), kSize); }

std::optional<Extended> RoundToReal48(Extended x) {
  auto r = Real48::FromValue(x);
  if (!r) return std::nullopt;
  return r->Value();
}

Extended RoundToReal48Saturating(Extended x) { return Real48::FromValueSaturating(x).Value(); }

}  // namespace galvo
