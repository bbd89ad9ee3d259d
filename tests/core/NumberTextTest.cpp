/*
 * Two parsers are checked against tables that pair a text with the value it must give, where
 * nullopt means the text is refused. The decimal table is shared: it runs once as things stand and
 * once while a comma locale is held, and both runs must agree. Two further tests take what that
 * table can't show, the sign of a zero result and the options of DecimalSyntax.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/NumberText.h"
#include "support/CommaLocale.h"

namespace galvo {
namespace {

// The sign stands before the dollar, so "-$10" is -16 while "$-1" is refused. The range applies to
// the signed result: "-$80000000" is exactly kMin, but "$80000000" is one above kMax and is
// refused, not wrapped to a negative number. Leading blanks are skipped; a tab or a trailing blank
// is an error.
TEST(ParseInteger, ReadsDecimalAndDollarHexadecimal) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    const char* text;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {"0", 0},
      {"  42", 42},
      {"+7", 7},
      {"-13", -13},
      {"007", 7},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"  +$A", 10},
      {"2147483647", kMax},
      {"-2147483648", kMin},
      {"$7FFFFFFF", kMax},
      {"-$80000000", kMin},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"-$", std::nullopt},
      {"12 ", std::nullopt},
      {"1a", std::nullopt},
      {"0x10", std::nullopt},
      {"- 5", std::nullopt},
      {"\t5", std::nullopt},
      {"1.0", std::nullopt},
      {"$G", std::nullopt},
      {"$-1", std::nullopt},
      {"++1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInteger(c.text), c.expected) << '"' << c.text << '"';
}

struct DecimalCase {
  const char* text;
  std::optional<Extended> expected;
};

// Expected values are the compiler's own readings of the same literals, the
// nearest Extended to each decimal number.
const DecimalCase kDecimalCases[] = {
    {"10", 10.0L},
    {"  2.5", 2.5L},
    {"-0.5", -0.5L},
    {"+.5", 0.5L},
    {"5.", 5.0L},
    {"1e3", 1000.0L},
    {"1E-3", 1E-3L},
    {"1.5e+2", 150.0L},
    {"0.1", 0.1L},
    {"-12.4", -12.4L},
    {"100", 100.0L},
    {"0.1000000000000000000000000000001", 0.1000000000000000000000000000001L},
    {"123456789012345678901234567890", 123456789012345678901234567890.0L},
    {"0e99999999999", 0.0L},
    {"1e-5000", 0.0L},
    {"0.00000000001e-4930", 0.0L},
    {"1e4000", 1e4000L},
    {"00012.5e1", 125.0L},
    {".", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1,5", std::nullopt},
    {"1.5 ", std::nullopt},
    {"1.2.3", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"0x10", std::nullopt},
    {"1e5000", std::nullopt},
    {"1e99999999999999999999", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"1 e5", std::nullopt},
    {"\t1", std::nullopt},
    {"1e5.0", std::nullopt},
};

// Uses EXPECT, so one wrong text does not hide the ones after it.
void CheckDecimalCases() {
  for (const auto& c : kDecimalCases) {
    EXPECT_EQ(ParseDecimal(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(ParseDecimal, ReadsTheNearestExtended) { CheckDecimalCases(); }

TEST(ParseDecimal, IgnoresTheLocale) {
  // The guard has to outlive the checks, because its destructor puts the old locale back. While it
  // is active, "2.5" must still be read and "1,5" still refused.
  testing::CommaLocale locale;
  GALVO_REQUIRE_COMMA_LOCALE(locale);
  CheckDecimalCases();
}

// -0.0 compares equal to 0.0, so only signbit can show that the minus survived the underflow.
TEST(ParseDecimal, TooSmallKeepsItsSign) {
  const std::optional<Extended> tiny = ParseDecimal("-1e-5000");
  ASSERT_TRUE(tiny);
  EXPECT_EQ(*tiny, 0.0L);
  EXPECT_TRUE(std::signbit(*tiny));
}

// The exponent bound is exclusive and holds even for a zero mantissa: "0e4998" is 0, "0e4999" is
// refused, though the default syntax reads "0e99999999999" as 0. The exponent's value counts, not
// its length, so a long run of leading zeros before the 3 still gives 1000.
TEST(ParseDecimal, SyntaxVariants) {
  const DecimalSyntax unitNumber{.leadingSpaces = false, .lonePoint = true, .exponentBound = 4999};
  const struct {
    const char* text;
    std::optional<Extended> expected;
  } cases[] = {
      {".", 0.0L},
      {"-.", 0.0L},
      {".e5", 0.0L},
      {"1.5", 1.5L},
      {" 1", std::nullopt},
      {"1e-4998", 0.0L},
      {"1e-4999", std::nullopt},
      {"0e4998", 0.0L},
      {"0e4999", std::nullopt},
      {"1e4931", 1e4931L},
      {"1e0000000000000000000003", 1000.0L},
      {"e", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text, unitNumber), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace galvo
