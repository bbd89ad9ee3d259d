// The box of the Transition time command, line by line.

#include <gtest/gtest.h>

#include <vector>

#include "chrono/TransitionReport.h"

namespace galvo {
namespace {

TTransition Found(Extended start, Extended tau, Extended quarter) {
  TTransition t;
  t.start = start;
  t.tau = tau;
  t.quarterPotential = quarter;
  t.residual = 0.00042L;
  return t;
}

TEST(TransitionReport, OneLineEachWithTheConcentrationWhenTheCellIsKnown) {
  const std::vector<TTransition> one{Found(0, 17.16L, 0.2012L)};
  const TCellConstants cell{1, 0.0707, 1e-5};
  const std::string expected =
      "Transition time: 17.16 s\n"
      "E(tau/4): 0.2012 V\n"
      "i tau^1/2: 2.485e-05 A s^1/2\n"
      "Concentration: 1.30 mM (Sand; n = 1, A = 0.0707 cm2, D = 1e-05 cm2/s)\n"
      "Method: least-squares wave fit\n"
      "Fit residual: 0.42 mV";
  EXPECT_EQ(TransitionReport(one, 5.999e-6L, cell), expected);
  // A reduction's current counts by its size.
  EXPECT_EQ(TransitionReport(one, -5.999e-6L, cell), expected);
  EXPECT_EQ(TransitionReport(one, 5.999e-6L, std::nullopt),
            "Transition time: 17.16 s\nE(tau/4): 0.2012 V\ni tau^1/2: 2.485e-05 A s^1/2\nMethod: least-squares wave "
            "fit\nFit residual: 0.42 mV");
  // Sand's equation with two electrons on a larger electrode halves and shrinks C.
  EXPECT_NE(TransitionReport(one, 5.999e-6L, TCellConstants{2, 0.2, 7.5e-6})
                .find("Concentration: 0.265 mM (Sand; n = 2, A = 0.2 cm2, D = 7.5e-06 cm2/s)\n"),
            std::string::npos);
}

// The tangents' tau and the ohmic drop below the first lines; a second
// process in a paragraph of its own, its concentration from the roots of the
// summed taus: twice the first tau's root for as much again of a second species.
TEST(TransitionReport, SecondOpinionsOhmicDropAndASecondProcess) {
  TTransition first = Found(0, 10, 0.2012L);
  first.tangentTau = 9.871L;
  first.ohmicDrop = 0.03L;
  TTransition second = Found(10, 30, 0.5511L);
  second.ohmicDrop = 0.03L;
  const std::vector<TTransition> two{first, second};
  EXPECT_EQ(TransitionReport(two, 6e-6L, TCellConstants{1, 0.0707, 1e-5}),
            "Transition time: 10.00 s\n"
            "E(tau/4): 0.2012 V\n"
            "i tau^1/2: 1.897e-05 A s^1/2\n"
            "Concentration: 0.992 mM (Sand; n = 1, A = 0.0707 cm2, D = 1e-05 cm2/s)\n"
            "Method: least-squares wave fit\n"
            "Fit residual: 0.42 mV; tangents: 9.871 s\n"
            "Ohmic drop: 0.0300 V; E(tau/4) without it: 0.1712 V\n"
            "\n"
            "Transition 2, from the one before: 30.00 s\n"
            "E(tau/4): 0.5511 V\n"
            "i tau^1/2: 3.286e-05 A s^1/2\n"
            "Concentration: 0.992 mM (Sand; n = 1, A = 0.0707 cm2, D = 1e-05 cm2/s)\n"
            "Fit residual: 0.42 mV\n"
            "Ohmic drop: 0.0300 V; E(tau/4) without it: 0.5211 V");
}

TEST(TransitionReport, TimesKeepFourSignificantDigits) {
  struct Case {
    Extended tau;
    const char* text;
  };
  // Trailing zeros count as digits, so 5 s prints as 5.000 s. Five whole digits are not cut to
  // four: 12345.6 becomes 12346 s, neither 12350 s nor an exponent form.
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
