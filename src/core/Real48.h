#pragma once
// The 6-byte real of every file and every stored value.
//
// Byte 0 is the exponent biased by 129 (0 means the value 0, whatever the
// other bytes hold); bytes 1..5 hold a 39-bit fraction, little-endian, with
// the sign in the top bit of byte 5. Value = (-1)^s * (1 + f/2^39) * 2^(e-129).
// Representable magnitudes: 2^-128 up to, not including, 2^127.
//
// All arithmetic is done in Extended, long double (the 80-bit extended
// format on x86-64; whatever long double is elsewhere), and each result
// that is stored, passed to a driver or written is rounded to the nearest
// Real48, ties away from zero.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

namespace galvo {

using Extended = long double;

class Real48 {
 public:
  static constexpr int kSize = 6;
  using Bytes = std::array<std::uint8_t, kSize>;

  constexpr Real48() = default;

  // Nearest Real48, ties away from zero; magnitudes below 2^-128 give 0.
  // No value when x is NaN or its rounded magnitude reaches 2^127.
  static std::optional<Real48> FromValue(Extended x);
  // As FromValue, but a magnitude at or beyond the limit gives the largest
  // Real48 of that sign and NaN gives 0. For derived values (scale factors)
  // that must always exist.
  static Real48 FromValueSaturating(Extended x);
  static Real48 FromBytes(std::span<const std::uint8_t, kSize> bytes);
  static Real48 FromBytes(const std::uint8_t* bytes);

  Extended Value() const { return static_cast<Extended>(DoubleValue()); }
  // The same value as a double, which holds every Real48 exactly: decoded
  // inline, for the loops that go over every point of a run.
  double DoubleValue() const {
    const std::uint64_t raw = std::uint64_t{bytes_[0]} | (std::uint64_t{bytes_[1]} << 8) |
                              (std::uint64_t{bytes_[2]} << 16) | (std::uint64_t{bytes_[3]} << 24) |
                              (std::uint64_t{bytes_[4]} << 32) | (std::uint64_t{bytes_[5]} << 40);
    const std::uint64_t biasedExponent = raw & 0xFF;
    if (biasedExponent == 0) return 0.0;
    // Bias 129 against the double's 1023; the 39-bit fraction on top of the
    // double's 52 bits; the sign from the top bit of byte 5.
    const std::uint64_t fraction = (raw >> 8) & ((std::uint64_t{1} << 39) - 1);
    const std::uint64_t sign = (raw >> 47) & 1;
    const std::uint64_t exponent = biasedExponent - 129 + 1023;
    return std::bit_cast<double>((sign << 63) | (exponent << 52) | (fraction << (52 - 39)));
  }
  const Bytes& bytes() const { return bytes_; }
  void WriteTo(std::uint8_t* out) const;

  // Byte-for-byte equality: a stored value is carried exactly as read.
  friend bool operator==(const Real48&, const Real48&) = default;

 private:
  Bytes bytes_{};
};
static_assert(sizeof(Real48) == Real48::kSize);

// The value of the nearest Real48 (see Real48::FromValue).
std::optional<Extended> RoundToReal48(Extended x);
// The value of Real48::FromValueSaturating(x).
Extended RoundToReal48Saturating(Extended x);

// 2^127: the first magnitude a Real48 cannot hold.
inline constexpr Extended kReal48Limit = 170141183460469231731687303715884105728.0L;
// 2^-128: the smallest magnitude a Real48 holds.
inline constexpr Extended kReal48Smallest = 2.9387358770557187699218413430556141945466638919302188037718792657e-39L;

}  // namespace galvo
