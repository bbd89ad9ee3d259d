#pragma once
// One transition on a stretch of a curve whose times count from what tau is
// counted from: the first rise that follows a flatter wave brackets tau,
// and a fit of that wave (WaveFit.h) places it.

#include <optional>

#include "chrono/StepCurve.h"
#include "chrono/Transition.h"

namespace galvo {

struct TWaveTransition {
  double tau = 0;           // s from the curve's time 0
  double steepestRise = 0;  // s
  double residual = 0;      // V rms
  std::optional<double> tangentTau;
  double next = 0;  // s from the curve's time 0: where a later transition's stretch begins
};

struct TWaveSearch {
  std::optional<TWaveTransition> found;
  NoTransition reason = NoTransition::TooFewPoints;
};

// `reversalAfter`: the wave follows a reversal of the current this long
// after the step before it began (WaveFit.h); none after a step from rest.
TWaveSearch FindWaveTransition(const TCurve& c, std::optional<double> reversalAfter);

}  // namespace galvo
