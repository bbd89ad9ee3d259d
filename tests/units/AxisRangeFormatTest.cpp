#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "units/ValueParsing.h"

namespace galvo {
namespace {

TEST(FormatAxisRange, WritesInTheUnitAndDecimalsOfTheScale) {
  const struct {
    const char* minText;
    const char* maxText;
    Extended minimum;
    Extended maximum;
    const char* expectedMin;
    const char* expectedMax;
  } cases[] = {
      {"0", "100 s", 12.25L, 87.5L, "12.3", "87.5 s"},      {"0", "100 s", -0.04L, 3.0L, "-0.0", "3.0 s"},
      {"0", "500 ms", 0.1234L, 0.25L, "123.4", "250.0 ms"}, {"-1", "1 V", -0.0625L, 0.0009765625L, "-0.063", "0.001 V"},
      {"0", "5 min", 90.0L, 600.0L, "1.500", "10.000 min"}, {"0", "2000 s", 1234.5L, 1999.5L, "1235", "2000 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxText);
    const std::optional<TAxisScale> scale = c.maxText[std::string_view(c.maxText).size() - 1] == 'V'
                                                ? ParsePotentialRange(c.minText, c.maxText)
                                                : ParseTimeRange(c.minText, c.maxText);
    ASSERT_TRUE(scale);
    const TAxisRangeTexts texts = FormatAxisRange(c.minimum, c.maximum, *scale);
    EXPECT_EQ(texts.minText, c.expectedMin);
    EXPECT_EQ(texts.maxText, c.expectedMax);
  }
}

TEST(FormatAxisRange, ReadsBackAsTheSameRange) {
  const std::optional<TAxisScale> scale = ParseTimeRange("0", "500 ms");
  ASSERT_TRUE(scale);
  const TAxisRangeTexts texts = FormatAxisRange(0.1234L, 0.25L, *scale);
  const std::optional<TAxisScale> back = ParseTimeRange(texts.minText, texts.maxText);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->unitName, "ms");
  EXPECT_EQ(back->unitMultiplier, scale->unitMultiplier);
  // Up to the rounding of the written decimal.
  EXPECT_NEAR(static_cast<double>(back->minimum.Value()), 0.1234, 0.05e-3);
  EXPECT_NEAR(static_cast<double>(back->maximum.Value()), 0.25, 1e-12);
}

// Texts that would not fit their 21-byte fields lose decimals first, then
// go to scientific notation, and still read back as about the same value.
TEST(FormatAxisRange, ShortensOverlongTextsToTwentyCharacters) {
  TAxisScale minutes;
  minutes.decimals = 4;
  minutes.unitMultiplier = *Real48::FromValue(60);
  minutes.unitName = "min";
  const struct {
    const TAxisScale scale;
    Extended minimum;
    Extended maximum;
    const char* expectedMin;  // nullptr: only the length and the value read back are checked
    const char* expectedMax;
  } cases[] = {
      // 18 characters fit alone, but not with " min": two decimals are dropped.
      {minutes, 1234567890123.5L * 60, 2234567890123.5L * 60, "1234567890123.5000", "2234567890123.50 min"},
      {minutes, -1234567890123.5L * 60, -2234567890123.5L * 60, "-1234567890123.5000", "-2234567890123.5 min"},
      {*ParseTimeRange("0", "1E30 s"), 1.5e29L, 1e30L, "1.5E29", "1E30 s"},
      {*ParseTimeRange("0", "1E30 s"), -1.2345678901234567e25L, 1.2345678901234567e29L, nullptr, nullptr},
      {*ParsePotentialRange("0", "1E35 kV"), -1.7e38L, 1.7e38L, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.maximum));
    const TAxisRangeTexts texts = FormatAxisRange(c.minimum, c.maximum, c.scale);
    EXPECT_LE(texts.minText.size(), 20u) << texts.minText;
    EXPECT_LE(texts.maxText.size(), 20u) << texts.maxText;
    if (c.expectedMin) {
      EXPECT_EQ(texts.minText, c.expectedMin);
    }
    if (c.expectedMax) {
      EXPECT_EQ(texts.maxText, c.expectedMax);
    }
    const std::optional<TAxisScale> back = c.scale.unitName == "kV" ? ParsePotentialRange(texts.minText, texts.maxText)
                                                                    : ParseTimeRange(texts.minText, texts.maxText);
    ASSERT_TRUE(back) << texts.minText << " / " << texts.maxText;
    EXPECT_EQ(back->unitName, c.scale.unitName);
    // A few Real48 steps: the number and its product with the unit are rounded.
    const Extended tolerance = std::ldexp(3.0L, -40);
    EXPECT_LE(std::fabs(back->minimum.Value() - c.minimum), tolerance * std::fabs(c.minimum));
    EXPECT_LE(std::fabs(back->maximum.Value() - c.maximum), tolerance * std::fabs(c.maximum));
  }
}

}  // namespace
}  // namespace galvo
