#include "chrono/ReverseTransition.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "chrono/StepCurve.h"
#include "chrono/StepJump.h"
#include "chrono/WaveTransition.h"

namespace galvo {
namespace {

double StartOf(std::span<const TDataPoint> points, const TCurrentStep& step) {
  return static_cast<double>(points[step.firstPoint > 0 ? step.firstPoint - 1 : 0].time.Value());
}

// Both steps as one curve from the forward step's start, turned as the
// reverse one (`reverseCurve`, from the reversal's point on): the charge the
// forward step put on the double layer comes back in the reverse step. None
// unless the reverse step starts where the forward one ends.
std::optional<TCurve> BothSteps(std::span<const TDataPoint> points, const TCurrentStep& forward,
                                const TCurrentStep& reverse, const TCurve& reverseCurve, double sign) {
  if (forward.endPoint != reverse.firstPoint) return std::nullopt;
  const std::optional<TCurve> before = CurveOfStep(points, forward, sign);
  if (!before || before->t.empty()) return std::nullopt;
  const double start = before->t.front();
  TCurve both = CurveFrom(*before, start, start);
  for (std::size_t k = 1; k < reverseCurve.t.size(); ++k) {
    both.t.push_back(reverseCurve.t[k] - start);
    both.y.push_back(reverseCurve.y[k]);
  }
  return both;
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
  const std::optional<TCurve> both = BothSteps(points, forward, reverse, *curve, sign);
  TStretchInStep where;
  where.job.origin = forwardTime;
  where.job.reverse = true;
  where.job.currentRatio = static_cast<double>(std::fabs(forward.amperes / reverse.amperes));
  if (both) {
    where.step = &*both;
    where.firstPoint = both->t.size() - curve->t.size();
  }
  const TWaveSearch wave = FindWaveTransition(CurveFrom(*curve, reversal, reversal), where);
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
