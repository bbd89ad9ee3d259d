#include <gtest/gtest.h>

#include "drivers/smu/SmuReadings.h"

namespace galvo {
namespace {

struct ParseCase {
  const char* name;
  const char* reply;
  int readings;  // -1: refused
};

TEST(SmuReplyParsing, ReadingsAndDamagedReplies) {
  const ParseCase cases[] = {
      {"one reading", "+1.000236E+00,+7.282600E+01,+4.813200E+04", 1},
      {"CR LF left by a line end", "+1.0E+00,+2.0E-03,+8.0E+00\r", 1},
      {"several readings", "+1.0E+00,+0.0E+00,+0.0E+00,-2.5E-01,+2.0E-03,+8.0E+00,+3.0E+00,+4.0E-03,+0.0E+00", 3},
      {"spaces around fields", " 1.5 , 2 , 0 ", 1},
      {"empty", "", -1},
      {"a field missing", "+1.0E+00,+2.0E-03", -1},
      {"a reading cut short", "+1.0E+00,+2.0E-03,+8.0E+00,+1.0E+00", -1},
      {"a field that is no number", "+1.0E+00,+2.0E-0X,+8.0E+00", -1},
      {"an empty field", "+1.0E+00,,+8.0E+00", -1},
      {"a status with a fraction", "+1.0E+00,+2.0E-03,+8.5E+00", -1},
      {"a negative status", "+1.0E+00,+2.0E-03,-8.0E+00", -1},
      {"an error text instead", "-113,\"Undefined header\"", -1},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = ParseReadings(c.reply);
    if (c.readings < 0) {
      EXPECT_FALSE(parsed);
    } else {
      ASSERT_TRUE(parsed);
      EXPECT_EQ(static_cast<int>(parsed->size()), c.readings);
    }
  }
}

TEST(SmuReplyParsing, FieldsKeepTheirValuesAndOrder) {
  const auto parsed = ParseReadings("-2.500000E-01,+1.234567E+03,+6.553600E+04,+3.0E+00,+1.5E+03,+8.0E+00\r");
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->size(), 2u);
  EXPECT_DOUBLE_EQ((*parsed)[0].volts, -0.25);
  EXPECT_DOUBLE_EQ((*parsed)[0].time, 1234.567);
  EXPECT_EQ((*parsed)[0].status, 65536u);
  EXPECT_DOUBLE_EQ((*parsed)[1].volts, 3.0);
  EXPECT_EQ((*parsed)[1].status, 8u);
}

TEST(SmuReplyParsing, ErrorQueueEntries) {
  const auto none = ParseError("0,\"No error\"");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->code, 0);
  const auto b2900 = ParseError("+0,\"No error\"\r");
  ASSERT_TRUE(b2900);
  EXPECT_EQ(b2900->code, 0);
  const auto range = ParseError("-222,\"Parameter data out of range\"");
  ASSERT_TRUE(range);
  EXPECT_EQ(range->code, -222);
  EXPECT_EQ(range->text, "-222,\"Parameter data out of range\"");
  EXPECT_FALSE(ParseError("garbage"));
  EXPECT_FALSE(ParseError("x1,\"No error\""));
}

}  // namespace
}  // namespace galvo
