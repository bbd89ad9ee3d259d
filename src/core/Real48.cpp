#include "core/Real48.h"

#include <cmath>
#include <cstring>

namespace galvo {
namespace {

constexpr Extended kTwo39 = 549755813888.0L;  // 2^39
constexpr Extended kTwo40 = 1099511627776.0L;  // 2^40

}  // namespace

std::optional<Real48> Real48::FromValue(Extended x) {
  Real48 r;
  if (std::isnan(x)) return std::nullopt;
  if (std::isinf(x)) return std::nullopt;
  const bool negative = std::signbit(x);
  const Extended a = std::fabs(x);
  if (a < kReal48Smallest) return r;  // zero: all bytes 0

  int k = 0;
  const Extended m = std::frexp(a, &k);  // a = m * 2^k, m in [0.5, 1)
  int exponent = k - 1;                   // a = (2m) * 2^exponent
  // 40 significant bits: 1 hidden + 39 stored. roundl rounds ties away.
  Extended q = std::round(std::ldexp(m, 40));
  if (q >= kTwo40) {
    q = kTwo39;
    ++exponent;
  }
  const int biased = exponent + 129;
  if (biased > 255) return std::nullopt;
  const auto fraction = static_cast<std::uint64_t>(q - kTwo39);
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

Extended Real48::Value() const {
  if (bytes_[0] == 0) return 0.0L;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= static_cast<std::uint64_t>(bytes_[1 + i]) << (8 * i);
  fraction &= (std::uint64_t{1} << 39) - 1;
  const Extended mantissa = 1.0L + static_cast<Extended>(fraction) / kTwo39;
  const Extended v = std::ldexp(mantissa, static_cast<int>(bytes_[0]) - 129);
  return (bytes_[5] & 0x80) ? -v : v;
}

void Real48::WriteTo(std::uint8_t* out) const { std::memcpy(out, bytes_.data(), kSize); }

std::optional<Extended> RoundToReal48(Extended x) {
  auto r = Real48::FromValue(x);
  if (!r) return std::nullopt;
  return r->Value();
}

Extended RoundToReal48Saturating(Extended x) { return Real48::FromValueSaturating(x).Value(); }

}  // namespace galvo
