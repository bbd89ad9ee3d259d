// The current programme's line: every item form read into its values, and
// every wrong item refused with its number, its text and what is wrong.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/CurrentProgramme.h"

namespace galvo {
namespace {

Real48 R(Extended v) { return *Real48::FromValue(v); }

TEST(CurrentProgramme, EveryItemFormIsReadWithItsValues) {
  const TProgrammeParse parse = ParseProgramme(
      "  rest 500 ms; STEP -8 uA for 20 s until -0.3 V;step 2 mA until 200 mV for 1 min ;"
      " ramp 0 A to 5uA over 2 s; step 1 nA for 10 ms; repeat 3 ");
  ASSERT_TRUE(parse.programme) << parse.problem;
  const TCurrentProgramme& p = *parse.programme;
  EXPECT_EQ(p.text,
            "rest 500 ms; STEP -8 uA for 20 s until -0.3 V;step 2 mA until 200 mV for 1 min ;"
            " ramp 0 A to 5uA over 2 s; step 1 nA for 10 ms; repeat 3");
  EXPECT_EQ(p.repeat, 3);
  ASSERT_EQ(p.items.size(), 5u);

  EXPECT_EQ(p.items[0].kind, StepKind::Rest);
  EXPECT_EQ(p.items[0].current, Real48{});
  EXPECT_EQ(p.items[0].duration, R(0.5L));
  EXPECT_EQ(p.items[0].until, std::nullopt);

  EXPECT_EQ(p.items[1].kind, StepKind::Step);
  EXPECT_EQ(p.items[1].current, R(-8e-6L));
  EXPECT_EQ(p.items[1].finalCurrent, R(-8e-6L));
  EXPECT_EQ(p.items[1].duration, R(20));
  EXPECT_EQ(p.items[1].until, R(-0.3L));
  EXPECT_EQ(p.items[1].currentText, "-8 uA");

  // Either order of "for" and "until"; the potential scaled as a limit is.
  EXPECT_EQ(p.items[2].duration, R(60));
  EXPECT_EQ(p.items[2].until, R(0.2L));

  EXPECT_EQ(p.items[3].kind, StepKind::Ramp);
  EXPECT_EQ(p.items[3].current, Real48{});
  EXPECT_EQ(p.items[3].finalCurrent, R(5e-6L));
  EXPECT_EQ(p.items[3].duration, R(2));

  EXPECT_EQ(p.LargestCurrent(), R(2e-3L));
  EXPECT_EQ(p.FirstCurrentText(), "-8 uA");
}

TEST(CurrentProgramme, AnEmptyLineIsNoProgrammeAndRestsAloneSourceNothing) {
  for (const char* text : {"", "   ", " ; ;"}) {
    const TProgrammeParse parse = ParseProgramme(text);
    ASSERT_TRUE(parse.programme) << text;
    EXPECT_TRUE(parse.programme->empty());
  }
  const TProgrammeParse rests = ParseProgramme("rest 1 s; rest 2 s");
  ASSERT_TRUE(rests.programme);
  EXPECT_EQ(rests.programme->FirstCurrentText(), "0 A");
  EXPECT_EQ(rests.programme->LargestCurrent(), Real48{});
}

struct BadCase {
  const char* text;
  const char* problem;
};

TEST(CurrentProgramme, AWrongItemIsRefusedNamingItAndWhatIsWrong) {
  const BadCase cases[] = {
      {"wait 5 s", "Item 1, \"wait 5 s\": \"wait\" is no item; an item begins with rest, step, ramp or repeat."},
      {"rest 1 s; rest", "Item 2, \"rest\": a duration is missing."},
      {"rest 5", "Item 1, \"rest 5\": \"5\" is no duration (a positive number with s, min, h, ms, us, ns or ps)."},
      {"rest -1 s",
       "Item 1, \"rest -1 s\": \"-1 s\" is no duration (a positive number with s, min, h, ms, us, ns "
       "or ps)."},
      {"rest 0 s",
       "Item 1, \"rest 0 s\": \"0 s\" is no duration (a positive number with s, min, h, ms, us, ns or "
       "ps)."},
      {"step 8 uA", "Item 1, \"step 8 uA\": a step needs \"for DURATION\", \"until POTENTIAL\" or both."},
      {"step for 2 s", "Item 1, \"step for 2 s\": a current is missing."},
      {"step 8 xA for 2 s",
       "Item 1, \"step 8 xA for 2 s\": \"8 xA\" is no current (a number with A, mA, uA, nA or "
       "pA)."},
      {"step 8 uA for", "Item 1, \"step 8 uA for\": a duration is missing."},
      {"step 8 uA until 0.3", "Item 1, \"step 8 uA until 0.3\": \"0.3\" is no potential (a number with V, mV or uV)."},
      {"step 8 uA for 1 s for 2 s", "Item 1, \"step 8 uA for 1 s for 2 s\": \"for\" is written twice."},
      {"step 8 uA until 1 V until 2 V", "Item 1, \"step 8 uA until 1 V until 2 V\": \"until\" is written twice."},
      {"step 0 A until 1 V",
       "Item 1, \"step 0 A until 1 V\": a step without current drives the potential nowhere, "
       "so \"until\" cannot end it."},
      {"ramp 1 uA over 2 s",
       "Item 1, \"ramp 1 uA over 2 s\": \"1 uA over 2 s\" is no current (a number with A, mA, "
       "uA, nA or pA)."},
      {"ramp 1 uA to 2 uA", "Item 1, \"ramp 1 uA to 2 uA\": a ramp needs \"over DURATION\"."},
      {"ramp 1 uA", "Item 1, \"ramp 1 uA\": a ramp is written \"ramp CURRENT to CURRENT over DURATION\"."},
      {"repeat 2", "Item 1, \"repeat 2\": there is nothing before it to repeat."},
      {"rest 1 s; repeat 0", "Item 2, \"repeat 0\": \"0\" is no number of times (a whole number from 1 to 16001)."},
      {"rest 1 s; repeat 2.5",
       "Item 2, \"repeat 2.5\": \"2.5\" is no number of times (a whole number from 1 to "
       "16001)."},
      {"rest 1 s; repeat 2; rest 1 s",
       "Item 3, \"rest 1 s\": nothing may follow \"repeat\", which must be the last "
       "item."},
      {"rest 1 s # a comment",
       "Item 1, \"rest 1 s # a comment\": only plain letters, digits and signs are "
       "understood."},
      {"step 1 \xB5"
       "A for 1 s",
       "Item 1, \"step 1 \xB5"
       "A for 1 s\": only plain letters, digits and signs are "
       "understood."},
      // Longer than a record's value field can hold.
      {"step 1.00000000000000000000 uA for 1 s",
       "Item 1, \"step 1.00000000000000000000 uA for 1 s\": \"1.00000000000000000000 uA\" is no current (a number "
       "with A, mA, uA, nA or pA)."},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TProgrammeParse parse = ParseProgramme(c.text);
    EXPECT_FALSE(parse.programme);
    EXPECT_EQ(parse.problem, c.problem);
  }
  EXPECT_EQ(ParseProgramme(std::string(1001, ' ') + "rest 1 s").programme.has_value(), true);
  EXPECT_EQ(ParseProgramme("rest 1 s;" + std::string(1000, ' ') + "x").problem,
            "The programme is longer than 1000 characters.");
}

}  // namespace
}  // namespace galvo
