#pragma once
// The transitions of a whole run, step by step: what the box of Transition
// time and the converter's exports both show. A run of one step (or one
// whose steps are not known) is the record's current from no current; a
// run that followed a programme is every step with a constant current on
// its own points, and a step that reverses the one before it is searched
// for the reverse transition instead.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "chrono/ReverseTransition.h"
#include "chrono/Transition.h"
#include "data/RunSteps.h"

namespace galvo {

struct TStepAnalysis {
  std::size_t step = 0;  // in the run's steps, from 0
  TCurrentStep points;   // the points it took, its current and the one before
  std::vector<TTransition> transitions;
  // Set when the step reverses the current of the step before: its reverse
  // transition, if found; `transitions` then stays empty.
  bool reverses = false;
  std::optional<TReversal> reversal;
  NoTransition reason = NoTransition::TooFewPoints;  // when nothing was found

  bool Found() const { return !transitions.empty() || reversal.has_value(); }
  // The first transition found in the step, forward or reverse.
  const TTransition* First() const;
};

// The run's steps as the analysis takes them: a step's points begin after
// the point at which its current was set (that one was measured at the
// current before) and end with the point at which the next step's was set.
std::vector<TCurrentStep> AnalysisSteps(std::span<const TRunStep> steps, std::size_t points);

// Every step analysed, in order; rests, ramps and steps without points are
// left out. With none or one step: the single step at `recordCurrent`.
std::vector<TStepAnalysis> AnalyseRun(std::span<const TDataPoint> points, std::span<const TRunStep> steps,
                                      Extended recordCurrent);

}  // namespace galvo
