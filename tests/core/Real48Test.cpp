/*
 * Conversion between Extended and the six-byte Real48 is checked in both directions, first on
 * fixed byte patterns and then on seeded random values. FromValue and RoundToReal48 must agree on
 * which values are refused and on the rounded result. The random tests do not compare bytes: they
 * derive the expected neighbours from powers of two, so they do not depend on the encoder's own
 * arithmetic. The saturating variants come last, with results where the plain ones give nullopt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "core/Real48.h"

namespace galvo {
namespace {

// The label goes into the failure trace, since a long double near a tie would print the same as
// its neighbour.
struct EncodingCase {
  const char* what;
  Extended x;
  std::optional<Real48::Bytes> bytes;  // none: not representable
};

// The step from 1 to the next larger Real48, which has 39 fraction bits. Half of it added to 1 is
// therefore an exact tie.
const Extended kUlpOfOne = std::ldexp(1.0L, -39);

// Byte 0 is the exponent plus 129, and the top bit of byte 5 is the sign. For example, 24 is 1.5 *
// 2^4, so byte 0 is 129 + 4 = 0x85, and the fraction one half sets the highest fraction bit, 0x40
// in byte 5. Magnitudes below 2^-128 give six zero bytes, without a sign even for negative input;
// values that round up to 2^127 are refused.
TEST(Real48, DocumentedEncodings) {
  const EncodingCase cases[] = {
      {"0.01", 0.01L, Real48::Bytes{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},
      {"1", 1.0L, Real48::Bytes{0x81, 0, 0, 0, 0, 0}},
      {"2", 2.0L, Real48::Bytes{0x82, 0, 0, 0, 0, 0}},
      {"16", 16.0L, Real48::Bytes{0x85, 0, 0, 0, 0, 0}},
      {"24", 24.0L, Real48::Bytes{0x85, 0, 0, 0, 0, 0x40}},
      {"-1", -1.0L, Real48::Bytes{0x81, 0, 0, 0, 0, 0x80}},
      {"1E-3", 0.001L, Real48::Bytes{0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03}},
      // Halfway between 1 and its upper neighbour: away from zero, both signs
      // (halves to even would give 1).
      {"tie above 1", 1.0L + kUlpOfOne / 2, Real48::Bytes{0x81, 0x01, 0, 0, 0, 0}},
      {"tie below -1", -(1.0L + kUlpOfOne / 2), Real48::Bytes{0x81, 0x01, 0, 0, 0, 0x80}},
      {"just under the tie", 1.0L + kUlpOfOne / 2 - std::ldexp(1.0L, -60), Real48::Bytes{0x81, 0, 0, 0, 0, 0}},
      {"tie between 1+ulp and 1+2ulp", 1.0L + 1.5L * kUlpOfOne, Real48::Bytes{0x81, 0x02, 0, 0, 0, 0}},
      {"carry into the exponent", 2.0L - kUlpOfOne / 2, Real48::Bytes{0x82, 0, 0, 0, 0, 0}},
      {"largest", std::ldexp(2.0L - kUlpOfOne, 126), Real48::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"largest negative", -std::ldexp(2.0L - kUlpOfOne, 126), Real48::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"tie below 2^127 rounds up", std::ldexp(2.0L - kUlpOfOne / 2, 126), std::nullopt},
      {"just under 2^127", std::nextafter(kReal48Limit, 0.0L), std::nullopt},
      {"2^127", kReal48Limit, std::nullopt},
      {"-2^127", -kReal48Limit, std::nullopt},
      {"2^-128", std::ldexp(1.0L, -128), Real48::Bytes{0x01, 0, 0, 0, 0, 0}},
      {"-2^-128", -std::ldexp(1.0L, -128), Real48::Bytes{0x01, 0, 0, 0, 0, 0x80}},
      {"just below 2^-128", std::nextafter(std::ldexp(1.0L, -128), 0.0L), Real48::Bytes{}},
      {"1E-40", -1e-40L, Real48::Bytes{}},
      {"0", 0.0L, Real48::Bytes{}},
      {"-0", -0.0L, Real48::Bytes{}},
      {"NaN", std::numeric_limits<Extended>::quiet_NaN(), std::nullopt},
      {"infinity", std::numeric_limits<Extended>::infinity(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<Real48> r = Real48::FromValue(c.x);
    // Must stop the test on a mismatch, because both optionals are dereferenced below.
    ASSERT_EQ(r.has_value(), c.bytes.has_value());
    if (!r) {
      // The value-only function has to refuse exactly where the encoder does.
      EXPECT_FALSE(RoundToReal48(c.x).has_value());
      continue;
    }
    EXPECT_EQ(r->bytes(), *c.bytes);
    // Decoding gives back a value that encodes to the same bytes.
    EXPECT_EQ(Real48::FromValue(r->Value())->bytes(), *c.bytes);
    EXPECT_EQ(*RoundToReal48(c.x), r->Value());
  }
}

// The two limits differ in kind: 2^127 itself is already out of range, while 2^-128 is still
// stored, with exponent byte 1.
TEST(Real48, LimitsAreThePowersOfTwo) {
  EXPECT_EQ(kReal48Limit, std::ldexp(1.0L, 127));
  EXPECT_EQ(kReal48Smallest, std::ldexp(1.0L, -128));
}

TEST(Real48, DecodesDocumentedBytes) {
  EXPECT_EQ(Real48::FromBytes(Real48::Bytes{0x85, 0, 0, 0, 0, 0x40}).Value(), 24.0L);
  EXPECT_EQ(Real48::FromBytes(Real48::Bytes{0x81, 0, 0, 0, 0, 0x80}).Value(), -1.0L);
  // Exponent byte 255 means 2^126 and a full fraction means 2 - 2^-39, so the product is 2^127 -
  // 2^87.
  EXPECT_EQ(Real48::FromBytes(Real48::Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).Value(),
            kReal48Limit - std::ldexp(1.0L, 87));
  // Exponent byte 0 is zero whatever the other bytes hold.
  const Real48 zero = Real48::FromBytes(Real48::Bytes{0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF});
  EXPECT_EQ(zero.Value(), 0.0L);
  // The last byte has its sign bit set, and comparing with 0.0 would accept a negative zero.
  EXPECT_FALSE(std::signbit(zero.Value()));
  // Bytes are carried exactly as read.
  const std::uint8_t raw[6] = {0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF};
  std::uint8_t out[6] = {};
  Real48::FromBytes(raw).WriteTo(out);
  EXPECT_TRUE(std::equal(std::begin(raw), std::end(raw), std::begin(out)));
}

// Against an independent rule: the result lies within half a step of x, and
// the encoding's value is x rounded at 40 significant bits.
TEST(Real48, RoundsToTheNearestNeighbour) {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  // From -127 upwards x stays above the smallest stored magnitude, so flushing to zero can't break
  // the half-step rule below. At 126 some values may round up to the limit and be refused.
  std::uniform_int_distribution<int> exponent(-127, 126);
  for (int i = 0; i < 20000; ++i) {
    // The second term, scaled by 2^-45, adds bits below those a double holds, so the input is not
    // limited to double precision.
    const Extended x = std::ldexp(static_cast<Extended>(mantissa(random)) +
                                      static_cast<Extended>(mantissa(random)) * std::ldexp(1.0L, -45),
                                  exponent(random)) *
                       (i % 2 ? -1 : 1);
    const std::optional<Extended> r = RoundToReal48(x);
    if (!r) {
      // Refusal is right only from the tie between the largest Real48 and 2^127 upwards.
      EXPECT_GE(std::fabs(x), std::ldexp(2.0L - kUlpOfOne / 2, 126));
      continue;
    }
    int e = 0;
    // frexp gives a fraction in [0.5, 1), so |x| lies in [2^(e-1), 2^e) and 40 significant bits
    // end at 2^(e-40). For x = 1, e is 1 and the step is 2^-39.
    std::frexp(x, &e);
    const Extended step = std::ldexp(1.0L, e - 40);  // one unit in the last stored bit
    EXPECT_LE(std::fabs(*r - x), step / 2) << static_cast<double>(x);
    // A multiple of the step has no bits beyond the 40 stored ones. This also holds when rounding
    // carried up to 2^e.
    EXPECT_EQ(std::fmod(*r, step), 0.0L);
  }
}

// Exact ties between two neighbours at every scale, and the values next to
// them: a tie goes away from zero, its neighbours to the nearer one.
TEST(Real48, TiesGoAwayFromZeroAtEveryScale) {
  std::mt19937_64 random(4711);
  // Exactly 40 bits with the top one set, so k and k + 1 times a power of two are adjacent Real48
  // values.
  std::uniform_int_distribution<std::int64_t> significand(std::int64_t{1} << 39, (std::int64_t{1} << 40) - 1);
  // Shifted by 39 because k is an integer: the least k, 2^39, at exponent -167 is 2^-128, the
  // smallest stored magnitude.
  std::uniform_int_distribution<int> exponent(-128 - 39, 126 - 39);
  const Extended inf = std::numeric_limits<Extended>::infinity();
  for (int i = 0; i < 20000; ++i) {
    std::int64_t k = significand(random);
    if (i % 50 == 0) k = (std::int64_t{1} << 40) - 1;  // rounding up carries into the exponent
    // Forces the top exponent now and then. Together with the all-ones k, as at i = 0, the upper
    // neighbour is 2^127 and the tie must be refused.
    const int e = i % 97 == 0 ? 126 - 39 : exponent(random);
    const Extended sign = i % 2 ? -1.0L : 1.0L;
    const Extended below = sign * std::ldexp(static_cast<Extended>(k), e);
    const Extended above = sign * std::ldexp(static_cast<Extended>(k + 1), e);
    // k + 0.5 needs 41 bits, which Extended holds exactly, so this is a true tie.
    const Extended tie = sign * std::ldexp(static_cast<Extended>(k) + 0.5L, e);
    // The wanted value decides whether a result is due at all. A failed ASSERT leaves only this
    // lambda, so the other two checks of the round still run.
    const auto expect = [&](Extended x, Extended want) {
      const std::optional<Extended> r = RoundToReal48(x);
      if (std::fabs(want) >= kReal48Limit) {
        EXPECT_FALSE(r.has_value()) << static_cast<double>(x);
      } else {
        ASSERT_TRUE(r.has_value()) << static_cast<double>(x);
        EXPECT_EQ(*r, want) << k << " * 2^" << e;
      }
    };
    expect(tie, above);
    expect(std::nextafter(tie, 0.0L), below);
    // Multiplying infinity by the sign makes the step go away from zero for negative values too.
    expect(std::nextafter(tie, sign * inf), above);
  }
}

// Too large a magnitude, infinity included, becomes the largest Real48 of the same sign. NaN
// becomes zero, and a value in range must match the plain conversion.
TEST(Real48, SaturatingKeepsTheSign) {
  const Real48::Bytes largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const Real48::Bytes largestNegative{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Real48::FromValueSaturating(1e40L).bytes(), largest);
  EXPECT_EQ(Real48::FromValueSaturating(-std::numeric_limits<Extended>::infinity()).bytes(), largestNegative);
  EXPECT_EQ(Real48::FromValueSaturating(std::numeric_limits<Extended>::quiet_NaN()).bytes(), Real48::Bytes{});
  EXPECT_EQ(Real48::FromValueSaturating(0.01L), *Real48::FromValue(0.01L));
  EXPECT_EQ(RoundToReal48Saturating(1e40L), kReal48Limit - std::ldexp(1.0L, 87));
}

}  // namespace
}  // namespace galvo
