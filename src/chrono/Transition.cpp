#include "chrono/Transition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chrono/StepCurve.h"
#include "chrono/StepJump.h"
#include "chrono/WaveTransition.h"

namespace galvo {
namespace {

// Less than this between the lowest and the highest potential is no curve
// with a transition (a resistor, an open cell): some RT/F above the noise.
constexpr double kLeastSpan = 0.05;  // V
// More transitions than this in one step are no successive processes but a
// curve the analysis cannot read.
constexpr std::size_t kMostTransitions = 4;
// A wave and its rise need some points; a few dozen is the least a run of
// the shortest time axis gives.
constexpr std::size_t kFewestPoints = 20;

}  // namespace

std::string_view NoTransitionText(NoTransition reason) {
  switch (reason) {
    case NoTransition::TooFewPoints: return "too few points";
    case NoTransition::TimesNotIncreasing: return "the times of the points do not increase";
    case NoTransition::Flat: return "the curve is flat";
    case NoTransition::StoppedBefore: return "the run stopped before it";
    case NoTransition::NoRiseAfterWave: return "no steep rise follows a wave";
    case NoTransition::WaveDoesNotFit: return "the wave before the rise does not fit";
  }
  return {};
}

TStepTransitions FindStepTransitions(std::span<const TDataPoint> points, const TCurrentStep& step) {
  TStepTransitions result;
  const std::size_t end = std::min(step.endPoint, points.size());
  if (step.firstPoint >= end || end - step.firstPoint < kFewestPoints) return result;
  const double sign = StepDirection(points, step);
  const std::optional<TCurve> curve = CurveOfStep(points, step, sign);
  if (!curve) {
    result.reason = NoTransition::TimesNotIncreasing;
    return result;
  }
  const auto [low, high] = std::minmax_element(curve->y.begin(), curve->y.end());
  if (*high - *low < kLeastSpan) {
    result.reason = NoTransition::Flat;
    return result;
  }
  const double start = curve->t.front();
  const std::optional<double> drop = OhmicDrop(*curve, step, sign);
  // The step from its start, over which each transition's fit takes out
  // the double layer's charge.
  const TCurve whole = CurveFrom(*curve, start, start);
  double origin = start;  // what the next tau is counted from
  double from = start;    // where its stretch of the curve begins
  while (result.transitions.size() < kMostTransitions) {
    TStretchInStep where;
    where.job.origin = origin - start;
    where.step = &whole;
    where.firstPoint = FirstPointAtOrAfter(*curve, from);
    const TWaveSearch search = FindWaveTransition(CurveFrom(*curve, from, origin), where);
    if (!search.found) {
      if (result.transitions.empty()) result.reason = search.reason;
      break;
    }
    TTransition t;
    t.start = origin;
    t.tau = search.found->tau;
    t.steepestRise = search.found->steepestRise;
    t.residual = search.found->residual;
    t.tangentTau = search.found->tangentTau;
    t.quarterPotential = sign * PotentialAt(*curve, origin + search.found->tau / 4);
    if (drop) t.ohmicDrop = *drop;
    result.transitions.push_back(t);
    // The next stretch begins where this one's rise has ended, counted
    // from this transition's origin.
    from = origin + search.found->next;
    origin += search.found->tau;
  }
  return result;
}

TTransitionSearch FindTransition(std::span<const TDataPoint> points, int direction) {
  TCurrentStep step;
  step.endPoint = points.size();
  step.amperes = direction;
  TStepTransitions all = FindStepTransitions(points, step);
  TTransitionSearch search;
  search.reason = all.reason;
  if (!all.transitions.empty()) search.found = all.transitions.front();
  return search;
}

Extended SandConcentration(Extended amperes, Extended tau, int electrons, Extended areaCm2, Extended diffusionCm2PerS) {
  return 2 * std::fabs(amperes) * std::sqrt(tau) /
         (electrons * kFaraday * areaCm2 * std::sqrt(std::numbers::pi_v<Extended> * diffusionCm2PerS));
}

}  // namespace galvo
