// The forward mapping's inline rounding against the rule written out
// directly: origin + R(offset), R to the nearest integer with halves to the
// even one, in extended precision, limited to +-32767, NaN at the limit.
// Origins are pixel coordinates, 16-bit like the graph rectangle's edges.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "graph/GraphMapping.h"
#include "units/AxisScale.h"

namespace galvo {
namespace {

int ReferencePixel(std::int64_t origin, Extended offset) {
  if (std::isnan(offset)) return kPixelLimit;
  const Extended sum = static_cast<Extended>(origin) + std::rint(offset);
  if (sum >= kPixelLimit) return kPixelLimit;
  if (sum <= -kPixelLimit) return -kPixelLimit;
  return static_cast<int>(sum);
}

class Values {
 public:
  explicit Values(unsigned seed) : rng_(seed) {}
  std::int64_t Between(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
  }
  // A stored value of any size the files can hold.
  Real48 AnyReal48() {
    const Extended mantissa = static_cast<Extended>(Between(-(std::int64_t{1} << 40), std::int64_t{1} << 40));
    return Real48::FromValueSaturating(std::ldexp(mantissa, static_cast<int>(Between(-170, 90))));
  }
  // A time or potential as the instrument gives them.
  Real48 UsualReal48() { return *Real48::FromValue(static_cast<Extended>(Between(-200000, 200000)) / 100.0L); }

 private:
  std::mt19937_64 rng_;
};

// Offsets on and around the places where the rounding or the limits change.
TEST(GraphMappingReference, LimitedPixelMatchesTheRuleAtEveryEdge) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended specials[] = {0.0L,
                               -0.0L,
                               inf,
                               -inf,
                               nan,
                               std::numeric_limits<Extended>::max(),
                               std::numeric_limits<Extended>::denorm_min(),
                               1e-4000L,
                               4611686018427387904.0L,
                               9223372036854775808.0L,
                               1e300L};
  const std::int64_t centres[] = {0, 1, 2, 32767, 32768, 65534, 98301, 131068, 131069, 262136, 1LL << 53};
  const std::int64_t origins[] = {0, 70, 775, 1, -1, -32767, 32767, 20000, -20000};
  for (const std::int64_t origin : origins) {
    for (const Extended s : specials) {
      EXPECT_EQ(LimitedPixel(origin, s), ReferencePixel(origin, s)) << origin << " " << static_cast<double>(s);
      EXPECT_EQ(LimitedPixel(origin, -s), ReferencePixel(origin, -s)) << origin << " " << static_cast<double>(-s);
    }
    for (const std::int64_t c : centres) {
      for (const Extended d : {0.0L, 0.5L, -0.5L, 0.25L, 1.5L, -1.5L}) {
        for (const int sign : {1, -1}) {
          const Extended base = static_cast<Extended>(sign * c) + d;
          for (const Extended offset : {base, std::nextafter(base, inf), std::nextafter(base, -inf)}) {
            EXPECT_EQ(LimitedPixel(origin, offset), ReferencePixel(origin, offset))
                << origin << " " << static_cast<double>(offset);
          }
        }
      }
    }
  }
}

TEST(GraphMappingReference, RandomOffsetsMatchTheRule) {
  Values random(7);
  for (int k = 0; k < 200000; ++k) {
    const std::int64_t origin = random.Between(-kPixelLimit, kPixelLimit);
    // Halves and quarters, tiny fractions, and magnitudes up to far beyond the limit.
    const Extended offset =
        std::ldexp(static_cast<Extended>(random.Between(-(std::int64_t{1} << 62), std::int64_t{1} << 62)),
                   static_cast<int>(random.Between(-70, 4)));
    ASSERT_EQ(LimitedPixel(origin, offset), ReferencePixel(origin, offset))
        << origin << " " << static_cast<double>(offset);
  }
}

// X and Y as a frame fixes them, with the axes, the rectangle and the values
// random, including values that put the exact offset half-way between pixels.
TEST(GraphMappingReference, RandomAxesAndValuesMatchTheRule) {
  Values random(11);
  for (int frame = 0; frame < 3000; ++frame) {
    const bool usual = frame % 2 == 0;
    TAxisScale time, potential;
    time.minimum = usual ? random.UsualReal48() : random.AnyReal48();
    time.maximum = usual ? random.UsualReal48() : random.AnyReal48();
    potential.minimum = usual ? random.UsualReal48() : random.AnyReal48();
    potential.maximum = usual ? random.UsualReal48() : random.AnyReal48();
    const auto edge = [&] { return static_cast<int>(random.Between(-kPixelLimit, kPixelLimit)); };
    TRect rect{70, 70, static_cast<int>(random.Between(100, 2000)), static_cast<int>(random.Between(80, 1500))};
    if (frame % 5 == 0) rect = {edge(), edge(), edge(), edge()};
    TGraphMapping m(rect, time, potential);
    // A resize keeps the scale factors but moves the origins.
    if (frame % 7 == 0) {
      rect = {edge(), edge(), edge(), edge()};
      m.SetRect(rect);
    }
    const Extended xs = m.XScale().Value(), ys = m.YScale().Value();
    const Extended t0 = time.minimum.Value(), u0 = potential.minimum.Value();
    for (int k = 0; k < 60; ++k) {
      Extended t = random.UsualReal48().Value();
      Extended u = random.UsualReal48().Value();
      if (k % 3 == 1) {
        t = random.AnyReal48().Value();
        u = random.AnyReal48().Value();
      } else if (k % 3 == 2 && xs != 0 && ys != 0) {
        t = RoundToReal48Saturating(t0 + (static_cast<Extended>(random.Between(-40000, 40000)) + 0.5L) / xs);
        u = RoundToReal48Saturating(u0 + (static_cast<Extended>(random.Between(-40000, 40000)) + 0.5L) / ys);
      }
      ASSERT_EQ(m.X(t), ReferencePixel(rect.left, (t - t0) * xs))
          << "frame " << frame << " t " << static_cast<double>(t);
      ASSERT_EQ(m.Y(u), ReferencePixel(rect.bottom, -((u - u0) * ys)))
          << "frame " << frame << " u " << static_cast<double>(u);
      // A stored point maps through double arithmetic to the same pixels.
      ASSERT_EQ(m.X(*Real48::FromValue(t)), m.X(t)) << "frame " << frame << " t " << static_cast<double>(t);
      ASSERT_EQ(m.Y(*Real48::FromValue(u)), m.Y(u)) << "frame " << frame << " u " << static_cast<double>(u);
    }
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    EXPECT_EQ(m.X(nan), kPixelLimit);
    EXPECT_EQ(m.Y(nan), kPixelLimit);
  }
}

// Stored points whose offset lies a hair from a half-pixel: the axis minimum
// -2^-p (1 - 2^-39) and the value +-(k + 1/2) - 2^-p leave the exact offset
// 2^-(p+39) beyond the half, which the extended subtraction keeps and a
// double subtraction loses for large enough k, landing on the half and
// rounding to the even neighbour. The mapping of a stored point must give
// the extended result there too.
TEST(GraphMappingReference, StoredPointsNearAHalfPixelMapAsInExtendedPrecision) {
  int doubleAloneParts = 0, cases = 0;
  for (const int p : {5, 7, 9, 12}) {
    const Extended nudge = std::ldexp(1.0L, -p);
    const Real48 minimum = *Real48::FromValue(-nudge * (1 - std::ldexp(1.0L, -39)));
    for (const int width : {1000, 4096}) {
      TAxisScale axis;
      axis.minimum = minimum;
      axis.maximum = *Real48::FromValue(width + minimum.Value());
      const TGraphMapping m(TRect{0, 0, width, width}, axis, axis);
      ASSERT_EQ(m.XScale().Value(), 1.0L) << p << " " << width;
      ASSERT_EQ(m.YScale().Value(), 1.0L) << p << " " << width;
      for (const std::int64_t k : {2, 3, 8, 9, 1000, 1001, 1024, 1025, 8191, 8192, 20001, 20002, 32766, 32767}) {
        for (const int sign : {1, -1}) {
          const Real48 value = *Real48::FromValue(sign * (static_cast<Extended>(k) + 0.5L) - nudge);
          const Extended offset = (value.Value() - minimum.Value()) * m.XScale().Value();
          const double doubleOffset = (value.DoubleValue() - minimum.DoubleValue()) * 1.0;
          ++cases;
          if (std::nearbyint(doubleOffset) != std::rint(offset)) ++doubleAloneParts;
          ASSERT_EQ(m.X(value), ReferencePixel(0, offset)) << p << " " << sign * k;
          ASSERT_EQ(m.Y(value), ReferencePixel(width, -offset)) << p << " " << sign * k;
          ASSERT_EQ(m.X(value), m.X(value.Value()));
          ASSERT_EQ(m.Y(value), m.Y(value.Value()));
        }
      }
    }
  }
  // The table does reach offsets where rounding the double alone is wrong.
  EXPECT_GT(doubleAloneParts, cases / 8);
}

}  // namespace
}  // namespace galvo
