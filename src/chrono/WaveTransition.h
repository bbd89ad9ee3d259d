#pragma once
// One transition on a stretch of a curve whose times count from what tau is
// counted from: the first rise that follows a flatter wave brackets tau,
// and a fit of that wave (WaveFit.h) places it.

#include <cstddef>
#include <optional>

#include "chrono/ChargingFit.h"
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

// Where the stretch lies in its step: the job (ChargingFit.h) tells what its
// tau counts from, and whether the wave follows a reversal of the current
// (WaveFit.h: t1 is then the origin). `step` is the step's curve from its
// start at time 0, turned as the stretch (after a reversal, from the forward
// step's start), with the stretch's first point at `firstPoint`: over it the
// double layer's charge is taken out. Without it the wave is fitted alone.
struct TStretchInStep {
  TChargingJob job;
  const TCurve* step = nullptr;
  std::size_t firstPoint = 0;
};

TWaveSearch FindWaveTransition(const TCurve& c, const TStretchInStep& where);

}  // namespace galvo
