// A journal a run left before it ended holds its programme but not yet its
// steps: the recovered experiment has them, replayed from the points.

#include <gtest/gtest.h>

#include "data/JournalFile.h"
#include "files/Experiment.h"

namespace galvo {
namespace {

Real48 R(Extended v) { return *Real48::FromValue(v); }

TEST(RecoveredProgramme, TheStepsOfARunCutShortAreReplayedFromItsPoints) {
  TJournalDecode journal;
  journal.ok = true;
  journal.record.current.Set("2 uA");
  journal.record.timeMax.Set("10 s");
  journal.record.period = R(0.1L);
  journal.programme.text = "rest 0.3 s; step 2 uA until 0.25 V; step -2 uA for 1 s";
  // The potential rises by 0.1 V a period under the step.
  for (int i = 0; i < 9; ++i) {
    const Extended v = i <= 3 ? 0 : 0.1L * (i - 3);
    journal.points.push_back({R(0.1L * i), R(std::min<Extended>(v, 0.3L) - (i > 6 ? 0.05L * (i - 6) : 0))});
  }
  TExperiment experiment{TJournalPlace{}};
  experiment.RecoverFrom(journal);
  const std::vector<TRunStep>& steps = experiment.runProgramme().steps;
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0], (TRunStep{0, StepKind::Rest, StepEnd::Duration, Real48{}, Real48{}, 0}));
  EXPECT_EQ(steps[1].firstPoint, 3);
  EXPECT_EQ(steps[1].end, StepEnd::Potential);
  EXPECT_EQ(steps[2].firstPoint, 6);
  EXPECT_EQ(steps[2].end, StepEnd::Interrupted) << "the journal ends before the step's second";

  // A journal of the first version has no programme to replay.
  TJournalDecode old = journal;
  old.programme = {};
  TExperiment plain{TJournalPlace{}};
  plain.RecoverFrom(old);
  EXPECT_FALSE(plain.runProgramme().Kept());
  EXPECT_TRUE(plain.runProgramme().steps.empty());
}

}  // namespace
}  // namespace galvo
