#include "chrono/WaveTransition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "chrono/ChargingFit.h"
#include "chrono/WaveFit.h"

namespace galvo {
namespace {

// A wave and its rise need some points; a few dozen is the least a run of
// the shortest time axis gives.
constexpr std::size_t kFewestPoints = 20;
// The fit needs a stretch of the wave, not a handful of points.
constexpr std::size_t kFewestFitPoints = 8;
// The rise at the transition carries the potential at least this far above
// the flattest point of the wave.
constexpr double kLeastRise = 0.05;  // V
// A rise is where the slope reaches this share of the stretch's steepest...
constexpr double kRiseShare = 0.2;
// ... after a wave flatter than its peak by this factor.
constexpr double kFlatterWave = 0.25;
// A curve whose last tenth climbs more than this is still rising.
constexpr double kStillRising = 1e-3;  // V
// The slopes are taken over windows of this share of the points: wide enough
// that the noise of a slow wave does not make a flat stretch look steep.
constexpr std::size_t kSlopeWindowShare = 50;
// The fitted stretch of the wave, as shares of tau: the first per cent hold
// the charging of the double layer from the rest potential, the last the
// charging that takes over as the surface runs out of the couple.
constexpr double kFitStart = 0.05;
constexpr double kFitEnd = 0.9;
// The first fit takes the wave up to this share of the steepest rise, which
// lies after tau.
constexpr double kFirstFitEnd = 0.85;
// Tau is searched between the fitted stretch's end and this multiple of the
// steepest rise's time.
constexpr double kLatestTau = 1.5;
constexpr int kFits = 3;
// A point that has climbed this share of the jump after it belongs to the jump.
constexpr double kJumpStartShare = 0.25;
// The free shape must leave this much less residual than the better limit.
constexpr double kFreeShapeGain = 1.5;
// A rise is resolved when this many intervals climb at this share of its
// steepest one.
constexpr std::size_t kResolvedIntervals = 3;
constexpr double kResolvedShare = 0.5;
// A rise the run's end cut short counts once it has carried the potential
// past the fitted wave's value just before tau by some RT/F: further than
// the wave itself climbs there.
constexpr double kLastWaveShare = 0.98;
constexpr double kPastWave = 0.01;  // V

// t1 of a wave after a reversal, for its fit (WaveFit.h).
std::optional<double> ReversalAfter(const TStretchInStep& where) {
  return where.job.reverse ? std::optional<double>(where.job.origin) : std::nullopt;
}

std::size_t FirstAtOrAfter(const std::vector<double>& times, double t) {
  return static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), t) - times.begin());
}

struct TRise {
  std::size_t steepest = 0;
  std::size_t flattest = 0;  // the flattest point of the wave before it
  std::size_t head = 0;      // the highest point of the rise
  bool ended = false;        // the slope fell back before the last point
  std::optional<NoTransition> none;
};

// A wave cut short still climbs at its last point: the last tenth of the
// points ends higher than it starts, beyond what the noise of a few averaged
// points could make.
bool RisesAtItsEnd(const TCurve& c) {
  const std::size_t n = c.y.size();
  const std::size_t tenth = std::max<std::size_t>(1, n / 10);
  const std::size_t few = std::max<std::size_t>(1, tenth / 10);
  const auto mean = [&](std::size_t from) {
    double sum = 0;
    for (std::size_t k = from; k < from + few; ++k) sum += c.y[k];
    return sum / static_cast<double>(few);
  };
  return mean(n - few) - mean(n - tenth - few) > kStillRising;
}

// The end of a stretch of steep slopes from k (the first slope past it that
// is not steep, or last + 1), with its steepest: a dip shorter than the
// slopes' window is the noise of one rise, not its end.
std::size_t StretchEnd(const std::vector<double>& slope, std::size_t k, std::size_t last, double threshold,
                       std::size_t window, std::size_t& peak) {
  std::size_t to = k;
  while (to <= last) {
    if (slope[to] >= threshold) {
      if (slope[to] > slope[peak]) peak = to;
      ++to;
      continue;
    }
    std::size_t back = to;
    while (back <= last && back - to < window && slope[back] < threshold) ++back;
    if (back > last || back - to >= window) break;
    to = back;
  }
  return to;
}

// The steepest point about `peak` (found over windows of w points either
// side) over windows as narrow as the points before it would make them: on a
// curve that runs on long after its transition (a second process, a run left
// going) the wide windows blur a sharp rise by a good share of tau.
std::size_t Sharpest(const TCurve& c, std::size_t peak, std::size_t w) {
  const std::size_t n = c.t.size();
  const std::size_t narrow = std::max<std::size_t>(1, peak / kSlopeWindowShare);
  if (narrow >= w) return peak;
  const auto slope = [&](std::size_t k) {
    return (c.y[k + narrow] - c.y[k - narrow]) / (c.t[k + narrow] - c.t[k - narrow]);
  };
  std::size_t best = peak;
  for (std::size_t k = std::max(narrow, peak - w); k <= peak + w && k + narrow < n; ++k)
    if (slope(k) > slope(best)) best = k;
  return best;
}

// The first rise that follows a flatter wave: the charging at the start of
// a stretch is steep too, but nothing flatter comes before it; a second
// process's rise comes after the first's.
TRise FindRise(const TCurve& c) {
  const std::size_t n = c.t.size();
  const std::size_t w = std::max<std::size_t>(1, n / kSlopeWindowShare);
  std::vector<double> slope(n, 0);
  for (std::size_t k = w; k + w < n; ++k) slope[k] = (c.y[k + w] - c.y[k - w]) / (c.t[k + w] - c.t[k - w]);
  const std::size_t first = w, last = n - 1 - w;  // slopes exist on [first, last]
  // The steepest slope past the charging from the rest potential, which may
  // be steeper than any rise.
  const std::size_t pastCharging = std::clamp(FirstAtOrAfter(c.t, kFitStart * c.t.back()), first, last);
  const double steepestOfAll = *std::max_element(slope.begin() + static_cast<std::ptrdiff_t>(pastCharging),
                                                 slope.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  TRise rise;
  const double threshold = kRiseShare * steepestOfAll;
  std::size_t flattest = first;
  std::size_t k = first;
  while (k <= last) {
    if (!(steepestOfAll > 0) || slope[k] < threshold) {
      if (slope[k] < slope[flattest]) flattest = k;
      ++k;
      continue;
    }
    // A stretch of steep slopes: its peak, and whether it ends before the curve does.
    std::size_t peak = k;
    const std::size_t to = StretchEnd(slope, k, last, threshold, w, peak);
    const bool flatterBefore = k > first && slope[flattest] <= kFlatterWave * slope[peak];
    // The rise's head: its highest point before the slope has fallen back.
    const std::size_t until = std::min(n, to + w + 1);
    const auto head = std::max_element(c.y.begin() + static_cast<std::ptrdiff_t>(peak),
                                       c.y.begin() + static_cast<std::ptrdiff_t>(until));
    if (flatterBefore && *head - c.y[flattest] >= kLeastRise) {
      rise.steepest = Sharpest(c, peak, w);
      rise.flattest = flattest;
      rise.head = static_cast<std::size_t>(head - c.y.begin());
      rise.ended = to <= last;
      return rise;
    }
    // The charging at the start, or a step too small to be a transition:
    // the wave is looked for after it.
    flattest = to <= last ? to : last;
    k = to;
  }
  rise.none = RisesAtItsEnd(c) ? NoTransition::StoppedBefore : NoTransition::NoRiseAfterWave;
  return rise;
}

std::optional<double> TangentTau(const TCurve& c, const TRise& rise) {
  const std::size_t n = c.t.size();
  const std::size_t w = std::max<std::size_t>(1, n / kSlopeWindowShare);
  const auto slopeAt = [&](std::size_t k) { return (c.y[k + w] - c.y[k - w]) / (c.t[k + w] - c.t[k - w]); };
  const std::size_t a = rise.flattest, b = rise.steepest;
  const double sa = slopeAt(a), sb = slopeAt(b);
  if (!(sb > sa)) return std::nullopt;
  const double t = (c.y[b] - c.y[a] + sa * c.t[a] - sb * c.t[b]) / (sa - sb);
  if (!(t > 0)) return std::nullopt;
  return t;
}

// A rise is resolved when some intervals climb at a good share of its
// steepest one; a rise that jumps between two points has a double layer too
// small to show at this sampling.
bool Resolved(const TCurve& c, const TRise& rise) {
  double steepest = 0;
  std::size_t steep = 0;
  const auto slope = [&](std::size_t k) { return (c.y[k + 1] - c.y[k]) / (c.t[k + 1] - c.t[k]); };
  for (std::size_t k = rise.flattest; k < rise.head; ++k) steepest = std::max(steepest, slope(k));
  for (std::size_t k = rise.flattest; k < rise.head; ++k) steep += slope(k) >= kResolvedShare * steepest;
  return steep >= kResolvedIntervals;
}

struct TFitted {
  double tau = 0;
  double residual = 0;
  double lastWave = 0;  // the fit's potential at kLastWaveShare of tau
};

// The wave's fit over the points [first, last), tau in [lo, hi]: the shape
// with fewer parameters unless the free one fits clearly better.
std::optional<TFitted> FitWave(const TCurve& c, std::size_t first, std::size_t last, double lo, double hi,
                               std::optional<double> reversalAfter) {
  if (last <= first || last - first < kFewestFitPoints) return std::nullopt;
  const auto from = static_cast<std::ptrdiff_t>(first), to = static_cast<std::ptrdiff_t>(last);
  const TWaveFitter fitter(std::span<const double>(c.t.begin() + from, c.t.begin() + to),
                           std::span<const double>(c.y.begin() + from, c.y.begin() + to), reversalAfter);
  std::optional<double> tau;
  TWaveFit fit;
  for (const WaveShape shape : {WaveShape::Reversible, WaveShape::Irreversible, WaveShape::Free}) {
    const double found = BestTauWithin(fitter, lo, hi, shape);
    const TWaveFit f = fitter.Fit(found, shape);
    // A rising wave climbs as ln v falls.
    if (!(f.q < 0)) continue;
    const double better = shape == WaveShape::Free ? kFreeShapeGain : 1.0;
    if (!tau || f.rss * better < fit.rss) {
      tau = found;
      fit = f;
    }
  }
  if (!tau) return std::nullopt;
  TFitted fitted;
  fitted.tau = *tau;
  // The residual of the points themselves, not of the bins' averages.
  double rss = 0;
  for (std::size_t k = first; k < last; ++k) {
    const double r = c.y[k] - fitter.Potential(fit, *tau, c.t[k]);
    rss += r * r;
  }
  fitted.residual = std::sqrt(rss / static_cast<double>(last - first));
  fitted.lastWave = fitter.Potential(fit, *tau, kLastWaveShare * *tau);
  return fitted;
}

// A resolved rise: the double layer rounds the wave's end and the rise
// starts some per cent after tau, so the fit takes the wave up to a share
// of tau (found first from the steepest rise), searched up to past it.
std::optional<TFitted> FitBeforeRoundedRise(const TCurve& c, double steepestTime, std::optional<double> reversalAfter,
                                            NoTransition& why) {
  double end = kFirstFitEnd * steepestTime;
  double start = kFitStart * end / kFitEnd;
  std::optional<TFitted> fitted;
  for (int i = 0; i < kFits; ++i) {
    const std::size_t first = FirstAtOrAfter(c.t, std::max(start, 1e-300));
    const std::size_t last = FirstAtOrAfter(c.t, end);
    if (last <= first) break;
    // The search starts just past the last fitted point.
    fitted = FitWave(c, first, last, c.t[last - 1], kLatestTau * steepestTime, reversalAfter);
    if (!fitted) break;
    start = kFitStart * fitted->tau;
    end = kFitEnd * fitted->tau;
  }
  if (!fitted) why = NoTransition::WaveDoesNotFit;
  return fitted;
}

// A rise that jumps between two points: every point before the jump is on
// the wave, and tau lies between the last of them and the first after.
std::optional<TFitted> FitBeforeJump(const TCurve& c, const TRise& rise, std::optional<double> reversalAfter,
                                     NoTransition& why) {
  // The jump: the interval that climbs most, with a neighbour that caught
  // a good share of it.
  const auto climb = [&](std::size_t k) { return c.y[k + 1] - c.y[k]; };
  std::size_t jump = rise.flattest;
  for (std::size_t k = rise.flattest; k < rise.head; ++k)
    if (climb(k) > climb(jump)) jump = k;
  std::size_t lastOnWave = jump, firstAfter = jump + 1;
  if (jump > 0 && climb(jump - 1) > kJumpStartShare * climb(jump)) --lastOnWave;
  if (firstAfter < rise.head && climb(firstAfter) > kJumpStartShare * climb(jump)) ++firstAfter;
  if (lastOnWave < 3) {
    why = NoTransition::TooFewPoints;
    return std::nullopt;
  }
  // A point partway up the jump was read while the transition passed:
  // tau lies within its period, which ends halfway to the next point.
  double hi = c.t[firstAfter];
  if (firstAfter == lastOnWave + 2) hi = (c.t[lastOnWave + 1] + hi) / 2;
  const double lo = c.t[lastOnWave];
  const std::size_t first = FirstAtOrAfter(c.t, std::max(kFitStart * hi, 1e-300));
  std::optional<TFitted> fitted = FitWave(c, first, lastOnWave + 1, lo, hi, reversalAfter);
  if (!fitted) why = NoTransition::WaveDoesNotFit;
  return fitted;
}

// A rise the double layer spreads: the wave and the rise fitted over the
// step with the double layer's charge taken out (ChargingFit.h), which the
// wave's fit alone gives a start. Its tau is Sand's, where the wave's alone
// comes late by the charge and moves with the noise of the few points before
// the rise. The residual and the wave before tau stay the wave's fit, over
// its stretch.
TFitted WithCharging(const TCurve& c, const TRise& rise, const TFitted& wave, const TStretchInStep& where) {
  if (!where.step) return wave;
  const double fitFrom = where.job.origin + std::max(c.t.front(), kFitStart * wave.tau);
  const std::optional<TChargedWave> charged =
      FitWithCharging(*where.step, where.firstPoint + rise.steepest + 1, fitFrom, wave.tau, where.job);
  // Tau lies after the wave's flattest point and before its steepest rise.
  if (!charged || !(charged->tau > c.t[rise.flattest] && charged->tau < c.t[rise.steepest])) return wave;
  const std::size_t first = FirstAtOrAfter(c.t, kFitStart * charged->tau);
  const std::size_t last = FirstAtOrAfter(c.t, kFitEnd * charged->tau);
  const std::optional<TFitted> stretch = FitWave(c, first, last, charged->tau, charged->tau, ReversalAfter(where));
  if (!stretch) return wave;
  return *stretch;
}

}  // namespace

TWaveSearch FindWaveTransition(const TCurve& c, const TStretchInStep& where) {
  TWaveSearch search;
  const std::optional<double> reversalAfter = ReversalAfter(where);
  if (c.t.size() < kFewestPoints) {
    search.reason = NoTransition::TooFewPoints;
    return search;
  }
  const TRise rise = FindRise(c);
  if (rise.none) {
    search.reason = *rise.none;
    return search;
  }
  const double steepestTime = c.t[rise.steepest];
  const bool resolved = Resolved(c, rise);
  std::optional<TFitted> fitted = resolved ? FitBeforeRoundedRise(c, steepestTime, reversalAfter, search.reason)
                                           : FitBeforeJump(c, rise, reversalAfter, search.reason);
  if (!fitted) return search;
  if (resolved) fitted = WithCharging(c, rise, *fitted, where);
  // The transition lies within the curve, and a rise the end cut short has
  // climbed past anything the wave reaches before tau.
  if (!(fitted->tau < c.t.back()) || (!rise.ended && !(c.y.back() >= fitted->lastWave + kPastWave))) {
    search.reason = NoTransition::StoppedBefore;
    return search;
  }
  TWaveTransition found;
  found.tau = fitted->tau;
  found.steepestRise = steepestTime;
  found.residual = fitted->residual;
  found.tangentTau = TangentTau(c, rise);
  found.next = std::min(c.t.back(), std::max(fitted->tau, c.t[rise.head]));
  search.found = found;
  return search;
}

}  // namespace galvo
