#include "core/Real48.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace galvo {
namespace {

// Rounding works on the bits of the 80-bit extended format: a 64-bit
// significand with its leading bit explicit, a 15-bit exponent biased by 16383.
static_assert(std::numeric_limits<Extended>::digits == 64 && std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must be the 80-bit extended format");
// Every Real48 value is a double (40 significant bits, exponents -128..126),
// so decoding builds the double's bits and widens it exactly.
static_assert(std::numeric_limits<double>::is_iec559);
// The bytes are little-endian, and so is the only host with that extended format.
static_assert(std::endian::native == std::endian::little);

constexpr int kExtendedBias = 16383;
constexpr int kReal48Bias = 129;
constexpr int kDroppedBits = 64 - 40;  // significand bits below the 40 a Real48 keeps

}  // namespace

std::optional<Real48> Real48::FromValue(Extended x) {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + sizeof significand,
              sizeof signAndExponent);
  const int biasedExponent = signAndExponent & 0x7FFF;
  if (biasedExponent == 0x7FFF) return std::nullopt;  // infinity, NaN
  int exponent = biasedExponent - kExtendedBias;
  Real48 r;
  // Zero and the extended format's denormals lie far below 2^-128 too.
  if (biasedExponent == 0 || (significand >> 63) == 0 || exponent < 1 - kReal48Bias) return r;

  // Nearest, ties away from zero: add half of the last kept bit and cut.
  std::uint64_t kept = significand >> kDroppedBits;
  if ((significand >> (kDroppedBits - 1)) & 1) ++kept;
  if (kept >> 40) {  // rounded up to the next power of two
    kept >>= 1;
    ++exponent;
  }
  const int biased = exponent + kReal48Bias;
  if (biased > 255) return std::nullopt;
  const std::uint64_t fraction = kept & ((std::uint64_t{1} << 39) - 1);
  r.bytes_[0] = static_cast<std::uint8_t>(biased);
  for (int i = 0; i < 5; ++i) r.bytes_[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  if (signAndExponent & 0x8000) r.bytes_[5] |= 0x80;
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

// Called for every point of every redraw, so the six bytes are read as one
// little-endian word and rearranged without a loop.
Extended Real48::Value() const {
  // Two loads that fill one register: copying six bytes into a zeroed word
  // would go through memory and stall the wider read that follows.
  std::uint32_t low = 0;
  std::uint16_t high = 0;
  std::memcpy(&low, bytes_.data(), sizeof low);
  std::memcpy(&high, bytes_.data() + sizeof low, sizeof high);
  const std::uint64_t raw = low | (std::uint64_t{high} << 32);
  const std::uint64_t biasedExponent = raw & 0xFF;
  if (biasedExponent == 0) return 0.0L;
  const std::uint64_t fraction = (raw >> 8) & ((std::uint64_t{1} << 39) - 1);
  const std::uint64_t sign = (raw >> 47) & 1;
  const std::uint64_t exponent = biasedExponent - kReal48Bias + 1023;
  const std::uint64_t bits = (sign << 63) | (exponent << 52) | (fraction << (52 - 39));
  return static_cast<Extended>(std::bit_cast<double>(bits));
}

void Real48::WriteTo(std::uint8_t* out) const { std::memcpy(out, bytes_.data(), kSize); }

std::optional<Extended> RoundToReal48(Extended x) {
  auto r = Real48::FromValue(x);
  if (!r) return std::nullopt;
  return r->Value();
}

Extended RoundToReal48Saturating(Extended x) { return Real48::FromValueSaturating(x).Value(); }

}  // namespace galvo
