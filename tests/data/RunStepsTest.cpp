// Following a programme point by point: where each step begins and ends,
// the current of every period, and a replay from the points that gives the
// steps the run made.

#include <gtest/gtest.h>

#include <vector>

#include "data/CurrentProgramme.h"
#include "data/RunSteps.h"

namespace galvo {
namespace {

Real48 R(Extended v) { return *Real48::FromValue(v); }

TCurrentProgramme Parse(const char* text) {
  TProgrammeParse parse = ParseProgramme(text);
  EXPECT_TRUE(parse.programme) << parse.problem;
  return parse.programme ? *parse.programme : TCurrentProgramme{};
}

// What a run does with a follower: the potential of each point from
// `potential(i, level)`, the level set after every point that changes it.
struct TFollowed {
  std::vector<Real48> levels;  // the current of the period ending at each point
  std::vector<TDataPoint> points;
  std::vector<TRunStep> steps;
};

template <class Potential>
TFollowed Follow(const TCurrentProgramme& programme, int lastPoint, Potential potential) {
  const Real48 period = R(0.01L);
  TStepFollower follower(programme, R(1e-6L), period, lastPoint);
  TFollowed run;
  Real48 level = follower.FirstLevel();
  for (int i = 0; i <= lastPoint; ++i) {
    run.levels.push_back(level);
    const Real48 v = R(potential(i, level.Value()));
    run.points.push_back({R(i * 0.01L), v});
    const TStepFollower::TNext next = follower.AfterPoint(i, static_cast<double>(v.Value()));
    if (next.changed) level = next.level;
    EXPECT_EQ(next.level, level);
    if (next.ended) break;
  }
  if (run.points.size() == static_cast<std::size_t>(lastPoint) + 1) follower.Finish(StepEnd::TimeAxis);
  run.steps = follower.steps();
  return run;
}

TEST(RunSteps, StepsBeginWhereTheStepBeforeEndsAndEndAsTheProgrammeSays) {
  // The potential is the charge passed so far: 1 mV per 0.1 uC.
  Extended charge = 0;
  const auto cell = [&](int i, Extended amperes) {
    if (i > 0) charge += amperes * 0.01L;
    return charge * 1e4L;
  };
  const TFollowed run =
      Follow(Parse("rest 50 ms; step 10 uA for 0.2 s until 5.5 mV; step -10 uA for 100 ms"), 1000, cell);
  ASSERT_EQ(run.steps.size(), 3u);
  EXPECT_EQ(run.steps[0], (TRunStep{0, StepKind::Rest, StepEnd::Duration, Real48{}, Real48{}, 0}));
  // 10 uA for a period is 0.1 uC: 5.5 mV is passed at the sixth period.
  EXPECT_EQ(run.steps[1], (TRunStep{5, StepKind::Step, StepEnd::Potential, R(1e-5L), R(1e-5L), 0}));
  EXPECT_EQ(run.steps[2], (TRunStep{11, StepKind::Step, StepEnd::Duration, R(-1e-5L), R(-1e-5L), 0}));
  // The programme's end is the run's: the last step's ten periods.
  ASSERT_EQ(run.points.size(), 22u);
  for (std::size_t i = 0; i < run.points.size(); ++i) {
    const Extended expected = i == 0 || i <= 5 ? 0 : i <= 11 ? 1e-5L : -1e-5L;
    EXPECT_EQ(run.levels[i], R(expected)) << i;
    // A reader gets the same current for every point from the steps alone.
    EXPECT_EQ(SetpointAt(run.steps, i), run.levels[i]) << i;
  }
}

TEST(RunSteps, ARampIsAStaircaseOfPeriodMiddlesAndRepeatRunsTheItemsAgain) {
  const TFollowed run = Follow(Parse("ramp 0 A to 4 uA over 40 ms; step 1 uA for 10 ms; repeat 2"), 1000,
                               [](int, Extended) { return 0.0L; });
  ASSERT_EQ(run.steps.size(), 4u);
  EXPECT_EQ(run.steps[0].rampPeriods, 4);
  EXPECT_EQ(run.steps[2].firstPoint, 5);
  EXPECT_EQ(run.steps[3].firstPoint, 9);
  EXPECT_EQ(run.steps[3].end, StepEnd::Duration);
  // In eighths of the ramp's end; 0 for the step of 1 uA.
  const int eighths[] = {1, 1, 3, 5, 7, 0, 1, 3, 5, 7, 0};
  ASSERT_EQ(run.points.size(), std::size(eighths));
  for (std::size_t i = 0; i < run.points.size(); ++i) {
    const Real48 expected = eighths[i] == 0 ? R(1e-6L) : Real48::FromValueSaturating(R(4e-6L).Value() * eighths[i] / 8);
    EXPECT_EQ(run.levels[i], expected) << i;
    EXPECT_EQ(SetpointAt(run.steps, i), run.levels[i]) << i;
  }
}

TEST(RunSteps, TheTimeAxisEndsAProgrammeThatRunsLongerAndNoStepBeginsAtTheLastPoint) {
  const TFollowed longer = Follow(Parse("step 1 uA for 1 s; rest 1 s"), 50, [](int, Extended) { return 0.0L; });
  ASSERT_EQ(longer.steps.size(), 1u);
  EXPECT_EQ(longer.steps[0].end, StepEnd::TimeAxis);
  EXPECT_EQ(longer.points.size(), 51u);

  const TFollowed exact = Follow(Parse("step 1 uA for 0.5 s; rest 1 s"), 50, [](int, Extended) { return 0.0L; });
  ASSERT_EQ(exact.steps.size(), 1u);
  EXPECT_EQ(exact.steps[0].end, StepEnd::Duration);

  // Without a programme: one step at the record's current, to the end.
  const TFollowed single = Follow(TCurrentProgramme{}, 20, [](int, Extended) { return 0.0L; });
  EXPECT_EQ(single.steps, (std::vector<TRunStep>{{0, StepKind::Step, StepEnd::TimeAxis, R(1e-6L), R(1e-6L), 0}}));
}

TEST(RunSteps, AReplayOfThePointsGivesTheStepsTheRunMade) {
  Extended charge = 0;
  const auto cell = [&](int i, Extended amperes) {
    if (i > 0) charge += amperes * 0.01L;
    return charge * 1e4L;
  };
  const TCurrentProgramme programme = Parse("rest 30 ms; step 10 uA until 3.5 mV; step -10 uA for 50 ms; repeat 3");
  const TFollowed run = Follow(programme, 60, cell);
  ASSERT_GT(run.steps.size(), 4u);
  EXPECT_EQ(ReplaySteps(programme, R(1e-6L), R(0.01L), 60, std::nullopt, std::nullopt, run.points), run.steps);

  // A journal cut short: the steps up to its last point, the last one interrupted.
  const std::span<const TDataPoint> cut(run.points.data(), 12);
  const std::vector<TRunStep> replayed =
      ReplaySteps(programme, R(1e-6L), R(0.01L), 60, std::nullopt, std::nullopt, cut);
  ASSERT_EQ(replayed.size(), 3u);
  EXPECT_EQ(replayed.back().end, StepEnd::Interrupted);
  // A limit the last point passed is how the run ended.
  const std::vector<TRunStep> limited =
      ReplaySteps(programme, R(1e-6L), R(0.01L), 60, R(2.5e-3L), std::nullopt, run.points);
  EXPECT_EQ(limited.back().end, StepEnd::Limit);
  EXPECT_EQ(limited.size(), 2u);
}

}  // namespace
}  // namespace galvo
