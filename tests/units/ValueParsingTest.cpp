/*
 * Runs the current and resistance parsers over tables of texts, each paired with the value it must
 * give or with none when it must be refused. One helper takes the parser as a function pointer and
 * walks the table, so a new case is just a new row. The rows cover unit spelling, order and
 * spacing as well as rounding, underflow and overflow.
 */
#include <gtest/gtest.h>

#include <optional>

#include "units/ValueParsing.h"

namespace galvo {
namespace {

struct ValueCase {
  const char* text;
  std::optional<Extended> expected;  // exact Real48 value; none: not valid
};

void ExpectValues(std::optional<Real48> (*parse)(std::string_view), std::initializer_list<ValueCase> cases) {
  for (const auto& c : cases) {
    const std::optional<Real48> r = parse(c.text);
    // Presence is settled first because the value is read only when there is one. A mismatch ends
    // this call, so later rows of the table are not tried.
    ASSERT_EQ(r.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (r) {
      // Equality is exact, so fractions are written as hex literals already rounded to Real48: a
      // leading 1 and 39 bits after it.
      EXPECT_EQ(r->Value(), *c.expected) << '"' << c.text << '"';
    }
  }
}

TEST(ParseCurrent, Cases) {
  // Too small is accepted, too large is not: 1e-50 A becomes 0, while 2E38 A exceeds the Real48
  // range.
  ExpectValues(ParseCurrent, {
                                 {"1 uA", 0x1.0c6f7a0b5ep-20L},
                                 {"1 UA", std::nullopt},
                                 {"1 ua", std::nullopt},
                                 {"-2 mA", -0x1.0624dd2f1ap-9L},
                                 {"10mA", 0x1.47ae147ae0p-7L},
                                 {"1.5 nA", 0x1.9c511dc3a6p-30L},
                                 {"3 pA", 0x1.a636641c4ep-39L},
                                 {"1 A", 1},
                                 {"A 2", 2},
                                 {"5", std::nullopt},
                                 {"", std::nullopt},
                                 {"1 A A", std::nullopt},
                                 {"1 mAh", std::nullopt},
                                 {"1e-50 A", 0},
                                 {"1E38 A", 0x1.2ced32a16ap+126L},
                                 {"2E38 A", std::nullopt},
                                 {"1E38 mA", 0x1.3426172c74p+116L},
                             });
}

TEST(ParseResistance, Cases) {
  // The range limit applies to the scaled value: 1E38 alone would fit, but 1E38 G means 1e47.
  ExpectValues(ParseResistance, {
                                    {"10 k", 10000},
                                    {"10 kohm", 10000},
                                    {"10000 ohm", 10000},
                                    {"10000", std::nullopt},
                                    {"-1 k", std::nullopt},
                                    // Negative as typed, even when it rounds to 0.
                                    {"-1e-50 k", std::nullopt},
                                    {"-0 k", 0},
                                    {"0 ohm", 0},
                                    {"1.5 M", 1.5e6L},
                                    {"1 Mohm", 1e6L},
                                    {"2 Gohm", 2e9L},
                                    {"100 G", 1e11L},
                                    {"1 kOhm", std::nullopt},
                                    {"1 mohm", std::nullopt},
                                    {" 4 7 0  ohm", 470},
                                    {"1E38 G", std::nullopt},
                                });
}

}  // namespace
}  // namespace galvo
