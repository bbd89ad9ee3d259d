#include "chrono/ReverseTransition.h"

#include "chrono/StepCurve.h"
#include "chrono/StepJump.h"
#include "chrono/WaveTransition.h"

namespace galvo {
namespace {

double StartOf(std::span<const TDataPoint> points, const TCurrentStep& step) {
  return static_cast<double>(points[step.firstPoint > 0 ? step.firstPoint - 1 : 0].time.Value());
}

}  // namespace

TReversalSearch FindReverseTransition(std::span<const TDataPoint> points, const TCurrentStep& forward,
                                      const TCurrentStep& reverse) {
  TReversalSearch search;
  if (forward.firstPoint >= points.size() || reverse.firstPoint == 0 || reverse.firstPoint >= points.size() ||
      reverse.endPoint <= reverse.firstPoint || reverse.firstPoint <= forward.firstPoint ||
      !(forward.amperes * reverse.amperes < 0))
    return search;
  const double sign = StepDirection(points, reverse);
  const std::optional<TCurve> curve = CurveOfStep(points, reverse, sign);
  if (!curve) {
    search.reason = NoTransition::TimesNotIncreasing;
    return search;
  }
  const double reversal = curve->t.front();
  const double forwardTime = reversal - StartOf(points, forward);
  const TWaveSearch wave = FindWaveTransition(CurveFrom(*curve, reversal, reversal), forwardTime);
  if (!wave.found) {
    search.reason = wave.reason;
    return search;
  }
  TCurrentStep step = reverse;
  step.amperesBefore = forward.amperes;
  TReversal r;
  r.reverse.start = reversal;
  r.reverse.tau = wave.found->tau;
  r.reverse.steepestRise = wave.found->steepestRise;
  r.reverse.residual = wave.found->residual;
  r.reverse.tangentTau = wave.found->tangentTau;
  r.reverse.quarterPotential = sign * PotentialAt(*curve, reversal + wave.found->tau / 4);
  r.reverse.ohmicDrop = OhmicDrop(*curve, step, sign);
  r.forwardTime = forwardTime;
  r.ratio = wave.found->tau / forwardTime;
  search.found = r;
  return search;
}

}  // namespace galvo
