#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "units/ValueParsing.h"

namespace galvo {
namespace {

enum class Axis { kTime, kPotential };

struct AxisCase {
  Axis axis;
  std::string minText;
  std::string maxText;
  bool valid;
  Extended minimum = 0;  // base units, exact Real48 values
  Extended maximum = 0;
  Extended largest = 0;
  int decimals = 0;
  std::string unit;
  Extended multiplier = 0;
};

// Exact values of the Real48 products the unit multipliers give: the stored
// 1E-3 lies a little below 0.001, so 500 ms is a little below 0.5 s.
constexpr Extended kMs = 0x1.0624dd2f1ap-10L;        // the stored 1E-3
constexpr Extended k500Ms = 0x1.fffffffffep-2L;      // 500 x 1E-3
constexpr Extended k2Ms = 0x1.0624dd2f1ap-9L;        // 2 x 1E-3
constexpr Extended k5Ms = 0x1.47ae147ae0p-8L;        // 5 x 1E-3
constexpr Extended k1000Ms = 0x1.fffffffffep-1L;     // 1000 x 1E-3
constexpr Extended k2000Ms = 0x1.fffffffffep+0L;     // 2000 x 1E-3
constexpr Extended kUs = 0x1.0c6f7a0b5ep-20L;        // the stored 1E-6
constexpr Extended kLargest = 0x1.fffffffffep+126L;  // the largest Real48

std::optional<TAxisScale> Parse(const AxisCase& c) {
  return c.axis == Axis::kTime ? ParseTimeRange(c.minText, c.maxText) : ParsePotentialRange(c.minText, c.maxText);
}

AxisCase Refused(Axis axis, std::string minText, std::string maxText) {
  AxisCase c{axis, std::move(minText), std::move(maxText), false, 0, 0, 0, 0, "", 0};
  return c;
}

const Axis T = Axis::kTime;
const Axis P = Axis::kPotential;

TEST(ParseAxisRange, Cases) {
  const AxisCase cases[] = {
      {T, "0", "100 s", true, 0, 100, 100, 1, "s", 1},
      {P, "-1", "1 V", true, -1, 1, 1, 3, "V", 1},
      // The minimum keeps its own unit; decimals come from the typed 500.
      {T, "500 ms", "2 s", true, k500Ms, 2, 2, 1, "s", 1},
      Refused(T, "5", "10"),
      Refused(T, "10 s", "10 s"),
      {T, "20 s", "10 s", true, 20, 10, 20, 2, "s", 1},
      // "ms" is searched before "min" and does not occur.
      {T, "0", "5 min", true, 0, 300, 300, 3, "min", 60},
      {T, "0", "2 ms", true, 0, k2Ms, k2Ms, 3, "ms", kMs},
      {P, "0", "1 kV", true, 0, 1000, 1000, 3, "kV", 1000},
      {T, "0", " 1 0 0 s ", true, 0, 100, 100, 1, "s", 1},
      {T, "0", "1s0", true, 0, 10, 10, 2, "s", 1},
      {T, "s1", "2 s", true, 1, 2, 2, 3, "s", 1},
      {T, "1 h", "2 h", true, 3600, 7200, 7200, 3, "h", 3600},
      // A minimum without a unit takes the maximum's.
      {T, "-5", "5 ms", true, -k5Ms, k5Ms, k5Ms, 3, "ms", kMs},
      {T, "-7 s", "5 ms", true, -7, k5Ms, 7, 3, "ms", kMs},
      {T, "1000", "2000 ms", true, k1000Ms, k2000Ms, k2000Ms, 0, "ms", kMs},
      {T, "1E3 ms", "2 s", true, k1000Ms, 2, 2, 0, "s", 1},
      {T, "0.5", "0.9 s", true, 0.5, 0x1.ccccccccccp-1L, 0x1.ccccccccccp-1L, 4, "s", 1},
      {T, "0", "1.0E2 s", true, 0, 100, 100, 1, "s", 1},
      {T, "0", "999.9 s", true, 0, 0x1.f3f3333334p+9L, 0x1.f3f3333334p+9L, 1, "s", 1},
      {T, "0", "1 us", true, 0, kUs, kUs, 3, "us", kUs},
      {P, "1 V", "2 mV", true, 1, k2Ms, 1, 3, "mV", kMs},
      {P, "-1", "1 mV", true, -kMs, kMs, kMs, 3, "mV", kMs},
      Refused(T, "0", "1,5 s"),
      Refused(T, "0", ""),
      Refused(T, "", "1 s"),
      Refused(T, "x", "1 s"),
      Refused(T, "0", "\t1 s"),
      Refused(T, "0", "1 S"),
      Refused(T, "0", "1 ss"),
      Refused(T, "0", "s"),
      Refused(T, "0", "1 s s"),
      Refused(P, "0", "1 v"),
      // A point alone reads as 0.
      {T, ".", "1 s", true, 0, 1, 1, 3, "s", 1},
      Refused(T, "0", ". s"),
      // Exponents: bounded as typed; too small becomes 0.
      {P, "1", "1E-4998 V", true, 1, 0, 1, 3, "V", 1},
      Refused(P, "1", "1E-4999 V"),
      Refused(P, "0", "1E5000 V"),
      // Texts are cut to their first 21 characters before the spaces go.
      {T, "0", "100" + std::string(17, ' ') + "s", true, 0, 100, 100, 1, "s", 1},
      {T, "0", "1" + std::string(19, ' ') + "sx", true, 0, 1, 1, 3, "s", 1},
      Refused(T, "0", "1" + std::string(20, ' ') + "s"),
      // Nothing a Real48 cannot hold: not as typed, not in base units.
      {P, "0", "1.7E38 V", true, 0, 0x1.ff933c78cep+126L, 0x1.ff933c78cep+126L, 0, "V", 1},
      Refused(P, "0", "1.71E38 V"),
      Refused(P, "0", "170141183460469231731.687303715884105727E18 V"),
      Refused(P, "2E38", "1 V"),
      Refused(P, "0", "1E36 kV"),
      Refused(T, "0", "1E35 h"),
      Refused(T, "1E35", "1 h"),
      {P, "-1.7014118346035E38", "1 V", true, -kLargest, 1, kLargest, 0, "V", 1},
      Refused(P, "-1.70141183460469E38", "1 V"),  // rounds to 2^127
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.minText + "' / '" + c.maxText + "'");
    const std::optional<TAxisScale> scale = Parse(c);
    EXPECT_EQ(scale.has_value(), c.valid);
    if (!scale) continue;
    EXPECT_EQ(scale->minimum.Value(), c.minimum);
    EXPECT_EQ(scale->maximum.Value(), c.maximum);
    EXPECT_EQ(scale->largestMagnitude.Value(), c.largest);
    EXPECT_EQ(scale->decimals, c.decimals);
    EXPECT_EQ(scale->unitName, c.unit);
    EXPECT_EQ(scale->unitMultiplier.Value(), c.multiplier);
  }
}

}  // namespace
}  // namespace galvo
