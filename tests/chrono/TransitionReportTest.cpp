// The box of the Transition time command, line by line.

#include <gtest/gtest.h>

#include "chrono/TransitionReport.h"

namespace galvo {
namespace {

TEST(TransitionReport, OneLineEachWithTheConcentrationWhenTheCellIsKnown) {
  const TTransition t{.start = 0,
                      .tau = 17.16L,
                      .quarterPotential = 0.2012L,
                      .steepestRise = 18.3L,
                      .residual = 0,
                      .tangentTau = {},
                      .ohmicDrop = {}};
  const TCellConstants cell{1, 0.0707, 1e-5};
  const std::string expected =
      "Transition time: 17.16 s\n"
      "E(tau/4): 0.2012 V\n"
      "i tau^1/2: 2.485e-05 A s^1/2\n"
      "Concentration: 1.30 mM (Sand; n = 1, A = 0.0707 cm2, D = 1e-05 cm2/s)\n"
      "Method: least-squares wave fit";
  EXPECT_EQ(TransitionReport(t, 5.999e-6L, cell), expected);
  // A reduction's current counts by its size.
  EXPECT_EQ(TransitionReport(t, -5.999e-6L, cell), expected);
  EXPECT_EQ(
      TransitionReport(t, 5.999e-6L, std::nullopt),
      "Transition time: 17.16 s\nE(tau/4): 0.2012 V\ni tau^1/2: 2.485e-05 A s^1/2\nMethod: least-squares wave fit");
  // Sand's equation with two electrons on a larger electrode halves and shrinks C.
  EXPECT_NE(TransitionReport(t, 5.999e-6L, TCellConstants{2, 0.2, 7.5e-6})
                .find("Concentration: 0.265 mM (Sand; n = 2, A = 0.2 cm2, D = 7.5e-06 cm2/s)\n"),
            std::string::npos);
}

TEST(TransitionReport, TimesKeepFourSignificantDigits) {
  struct Case {
    Extended tau;
    const char* text;
  };
  const Case cases[] = {{0.012345L, "0.01235 s"}, {5.0L, "5.000 s"},   {58.7739L, "58.77 s"},
                        {123.46L, "123.5 s"},     {4321.4L, "4321 s"}, {12345.6L, "12346 s"}};
  for (const Case& c : cases) EXPECT_EQ(TransitionTimeText(c.tau), c.text);
}

TEST(TransitionReport, NoTransitionNamesTheReason) {
  EXPECT_EQ(NoTransitionReport(NoTransition::Flat), "No transition found: the curve is flat");
  EXPECT_EQ(NoTransitionReport(NoTransition::StoppedBefore), "No transition found: the run stopped before it");
  EXPECT_EQ(NoTransitionReport(NoTransition::TooFewPoints), "No transition found: too few points");
}

}  // namespace
}  // namespace galvo
