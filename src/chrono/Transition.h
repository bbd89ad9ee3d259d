#pragma once
// The transition times of a chronopotentiogram, found over the point list
// alone (the window's and the converter's), with no window and no instrument.
//
// The steepest rise of the curve is not the transition: once the couple is
// used up at the surface the double layer must be charged and the next
// process sets in slowly, so the steepest point lies some per cent after tau.
// Tau is found instead by a least-squares fit of the wave before the rise
// (WaveFit.h),
//   E(t) = a + p ln(t^1/2) + q ln(tau^1/2 - t^1/2)   (up to constants),
// with tau as the parameter: a reversible wave has q = -p (the straight line
// of E against ln((tau^1/2 - t^1/2) / t^1/2)), a wave of slow electron
// transfer p = 0 (E against ln(1 - (t/tau)^1/2)); free p and q take both and
// what lies between. The steepest rise only bounds the search and the fitted
// stretch of the wave.
//
// Where the double layer spreads the rise over several points, the wave and
// the rise are fitted together with the double layer's charge taken out
// (ChargingFit.h): every point of the rise then tells tau, which the wave
// alone tells only from before it, so noise hardly moves it, and the charge
// no longer makes it late.
//
// The analysis works on one step of the current (a stretch of the points
// at one current): its first transition counted from the step's start, each
// later one (a second process) from the transition before it, the
// convention for successive processes. A single point far off its
// neighbours (a spike of the line or the converter) is left out first.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Real48.h"
#include "data/DataPoint.h"

namespace galvo {

// The name the box, the help and the converter's JSON give the method.
inline constexpr std::string_view kTransitionMethod = "least-squares wave fit";

enum class NoTransition {
  TooFewPoints,        // fewer points than a wave and its rise need
  TimesNotIncreasing,  // the times do not grow from point to point
  Flat,                // the potential hardly moves
  StoppedBefore,       // the potential still rises steeply at the last point
  NoRiseAfterWave,     // no rise that follows a flatter wave
  WaveDoesNotFit,      // the wave before the rise has no transition time
};

// The reason as the box shows it after "No transition found: ".
std::string_view NoTransitionText(NoTransition reason);

struct TTransition {
  Extended start = 0;                  // s, what tau is counted from: the step's start or the transition before
  Extended tau = 0;                    // s, after the start
  Extended quarterPotential = 0;       // V, E(tau/4) interpolated between the points
  Extended steepestRise = 0;           // s after the start, where the curve rises fastest
  Extended residual = 0;               // V, the root mean square residual of the wave fit
  std::optional<Extended> tangentTau;  // s after the start: where the wave's and the rise's tangents meet
  std::optional<Extended> ohmicDrop;   // V, the step's i R, from the jump at its start
};

// One step of the current: the points [firstPoint, endPoint) measured at
// `amperes`. The step starts at the time of the point before its first
// (the current changed after that reading), or at its first point's time
// when none comes before (a run's first point, taken at open circuit).
// `amperesBefore` is the current before it: 0 at a run's start or after a
// rest.
struct TCurrentStep {
  std::size_t firstPoint = 0;
  std::size_t endPoint = 0;
  Extended amperes = 0;
  Extended amperesBefore = 0;
};

struct TTransitionSearch {
  std::optional<TTransition> found;
  NoTransition reason = NoTransition::TooFewPoints;  // when nothing was found
};

struct TStepTransitions {
  std::vector<TTransition> transitions;              // in order; each later one from the one before
  NoTransition reason = NoTransition::TooFewPoints;  // when there is none
};

// The transitions of one step. The direction of the transition is the sign
// of the current: + the potential rises (an oxidation), - it falls (a
// reduction); a step without current reads it from the curve (its last
// point against its first).
TStepTransitions FindStepTransitions(std::span<const TDataPoint> points, const TCurrentStep& step);

// The first transition of the whole curve as one step; `direction` as the
// sign of the current (0: read from the curve).
TTransitionSearch FindTransition(std::span<const TDataPoint> points, int direction);

// The bulk concentration by Sand's equation,
//   C = 2 |i| tau^1/2 / (n F A (pi D)^1/2),
// in mol/cm3 for i in A, tau in s, A in cm2, D in cm2/s.
Extended SandConcentration(Extended amperes, Extended tau, int electrons, Extended areaCm2, Extended diffusionCm2PerS);

inline constexpr Extended kFaraday = 96485.33212L;  // C/mol

}  // namespace galvo
