// The fixed-point texts written in place, for the text export's columns,
// against FormatFixed (whose texts the reference tests check digit by digit).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "core/Rounding.h"

namespace galvo {
namespace {

std::string Written(const Real48& r, int decimals) {
  char buffer[kFixedTextMax];
  const char* end = WriteFixed(buffer, r, decimals);
  return end == nullptr ? "(none)" : std::string(static_cast<const char*>(buffer), end);
}

std::string Written(Extended x, int decimals) {
  char buffer[kFixedTextMax];
  const char* end = WriteFixed(buffer, x, decimals);
  return end == nullptr ? "(none)" : std::string(static_cast<const char*>(buffer), end);
}

// Every exponent of the stored reals, both signs, every number of decimals:
// the text from the six bytes is the text of the value. Texts of more than
// 20 digits are not written here (FormatFixed writes those).
TEST(WriteFixedTest, StoredValueGivesTheTextOfItsValue) {
  std::mt19937_64 random(6);
  int failures = 0;
  for (int exponent = 0; exponent <= 255 && failures < 5; ++exponent) {
    for (int k = 0; k < 200 && failures < 5; ++k) {
      const std::uint64_t r = random();
      Real48::Bytes b{};
      b[0] = static_cast<std::uint8_t>(exponent);
      for (int i = 0; i < 5; ++i) b[1 + i] = static_cast<std::uint8_t>(r >> (8 * i));
      if (k < 4) b[1] = b[2] = b[3] = b[4] = 0;  // short fractions, exact halves among them
      const Real48 value = Real48::FromBytes(b);
      const int decimals = static_cast<int>((r >> 48) % 20);
      const Extended x = value.Value();
      const bool fits = std::fabs(x) * std::pow(10.0L, decimals) < 1.8e19L;
      const bool beyond = std::fabs(x) * std::pow(10.0L, decimals) >= 1.9e19L;
      const std::string expected = beyond ? "(none)" : FormatFixed(x, decimals);
      const std::string fromBytes = Written(value, decimals);
      if (fromBytes != Written(x, decimals) || (fits && fromBytes != expected) ||
          (!fits && fromBytes != "(none)" && fromBytes != expected) || (beyond && fromBytes != "(none)")) {
        ++failures;
        ADD_FAILURE() << "exponent " << exponent << ", " << decimals << " decimals: " << fromBytes << " and "
                      << Written(x, decimals) << " where " << expected;
      }
    }
  }
}

TEST(WriteFixedTest, SignsAndZeros) {
  struct Case {
    Extended x;
    int decimals;
    const char* text;
  };
  for (const Case& c :
       {Case{-0.0L, 3, "0.000"}, Case{-0.0004L, 3, "-0.000"}, Case{0.125L, 2, "0.13"}, Case{-0.125L, 2, "-0.13"},
        Case{2.5L, 0, "3"}, Case{-2.5L, 0, "-3"}, Case{0.0L, 0, "0"}, Case{1.0L, -2, "1"}}) {
    EXPECT_EQ(Written(c.x, c.decimals), c.text) << c.text;
    if (const auto r = Real48::FromValue(c.x); r && c.x == r->Value()) {
      EXPECT_EQ(Written(*r, c.decimals), c.text) << c.text;
    }
  }
  // Bytes with a zero exponent are 0 whatever else they hold, sign included.
  EXPECT_EQ(Written(Real48::FromBytes(Real48::Bytes{0, 1, 2, 3, 4, 0x85}), 2), "0.00");
}

}  // namespace
}  // namespace galvo
