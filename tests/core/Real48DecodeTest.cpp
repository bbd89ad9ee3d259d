// Decoding every kind of stored bytes against the format written out as
// arithmetic: (-1)^s * (1 + f / 2^39) * 2^(e - 129), and 0 when e is 0.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "core/Real48.h"

namespace galvo {
namespace {

Extended ReferenceValue(const Real48::Bytes& b) {
  if (b[0] == 0) return 0.0L;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{b[1 + i]} << (8 * i);
  fraction &= (std::uint64_t{1} << 39) - 1;
  const Extended magnitude = std::ldexp(1.0L + std::ldexp(static_cast<Extended>(fraction), -39), b[0] - 129);
  return (b[5] & 0x80) ? -magnitude : magnitude;
}

TEST(Real48Decode, RandomBytesGiveTheFormatsValueAndEncodeBackToThemselves) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int k = 0; k < 200000; ++k) {
    Real48::Bytes b;
    for (auto& x : b) x = static_cast<std::uint8_t>(byte(rng));
    if (k % 16 == 0) b[0] = static_cast<std::uint8_t>(k % 2 ? 1 : 255);  // the exponent's ends
    if (k % 16 == 1) b[0] = 0;
    const Real48 r = Real48::FromBytes(b);
    const Extended v = r.Value();
    ASSERT_EQ(v, ReferenceValue(b)) << k;
    if (b[0] == 0) {
      ASSERT_FALSE(std::signbit(v)) << k;
    } else {
      ASSERT_EQ(Real48::FromValue(v)->bytes(), b) << k;
    }
  }
}

}  // namespace
}  // namespace galvo
