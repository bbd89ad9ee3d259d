#include "chrono/Transition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace galvo {
namespace {

// A wave and its rise need some points; a few dozen is the least a run of
// the shortest time axis gives.
constexpr std::size_t kFewestPoints = 20;
// The fit needs a stretch of the wave, not a handful of points.
constexpr std::size_t kFewestFitPoints = 8;
// Less than this between the lowest and the highest potential is no curve
// with a transition (a resistor, an open cell): some RT/F above the noise.
constexpr Extended kLeastSpan = 0.05L;  // V
// The rise at the transition carries the potential at least this far above
// the flattest point of the wave.
constexpr Extended kLeastRise = 0.05L;  // V
// A rise counts when the wave before it was flatter by this factor...
constexpr Extended kFlatterWave = 0.25L;
// ... and it has ended when the slope falls back to this share of its peak.
constexpr Extended kRiseEnded = 0.5L;
// A curve whose last tenth climbs more than this is still rising.
constexpr Extended kStillRising = 1e-3L;  // V
// The slopes are taken over windows of this share of the points: wide enough
// that the noise of a slow wave does not make a flat stretch look steep.
constexpr std::size_t kSlopeWindowShare = 50;
// The fitted stretch of the wave, as shares of tau: the first per cent hold
// the charging of the double layer from the rest potential, the last the
// charging that takes over as the surface runs out of the couple.
constexpr Extended kFitStart = 0.05L;
constexpr Extended kFitEnd = 0.9L;
// The first fit takes the wave up to this share of the steepest rise, which
// lies after tau.
constexpr Extended kFirstFitEnd = 0.85L;
// Tau is searched between the fitted stretch's end and this multiple of the
// steepest rise's time.
constexpr Extended kLatestTau = 1.5L;
constexpr int kScanSteps = 80;
constexpr Extended kNearestTau = 1e-4L;  // share of the search interval
constexpr int kRefineSteps = 60;
constexpr int kFits = 3;

// The curve turned so that the transition rises, its times from the first point.
struct TCurve {
  std::vector<Extended> t;
  std::vector<Extended> y;
};

// 3x3 least squares of y on (1, ln t, ln(tau^1/2 - t^1/2)) by the normal
// equations in extended precision; the residual sum of squares and the
// coefficients.
struct TWaveFit {
  Extended rss = std::numeric_limits<Extended>::infinity();
  Extended a = 0, p = 0, q = 0;
};

class TWaveFitter {
 public:
  TWaveFitter(const TCurve& c, std::size_t first, std::size_t last)
      : y_(c.y.begin() + static_cast<std::ptrdiff_t>(first), c.y.begin() + static_cast<std::ptrdiff_t>(last)) {
    for (std::size_t k = first; k < last; ++k) {
      logT_.push_back(std::log(c.t[k]));
      rootT_.push_back(std::sqrt(c.t[k]));
    }
  }

  std::size_t size() const { return y_.size(); }

  TWaveFit Fit(Extended tau) const {
    const Extended rootTau = std::sqrt(tau);
    // Sums for the normal equations; columns centred on their means keep
    // them well conditioned.
    const std::size_t m = y_.size();
    std::vector<Extended> z(m);
    Extended meanX = 0, meanZ = 0, meanY = 0;
    for (std::size_t k = 0; k < m; ++k) {
      z[k] = std::log(rootTau - rootT_[k]);
      meanX += logT_[k];
      meanZ += z[k];
      meanY += y_[k];
    }
    const Extended n = static_cast<Extended>(m);
    meanX /= n;
    meanZ /= n;
    meanY /= n;
    Extended sxx = 0, sxz = 0, szz = 0, sxy = 0, szy = 0, syy = 0;
    for (std::size_t k = 0; k < m; ++k) {
      const Extended x = logT_[k] - meanX, w = z[k] - meanZ, v = y_[k] - meanY;
      sxx += x * x;
      sxz += x * w;
      szz += w * w;
      sxy += x * v;
      szy += w * v;
      syy += v * v;
    }
    const Extended det = sxx * szz - sxz * sxz;
    TWaveFit fit;
    if (!(det > 0)) return fit;
    fit.p = (sxy * szz - szy * sxz) / det;
    fit.q = (szy * sxx - sxy * sxz) / det;
    fit.a = meanY - fit.p * meanX - fit.q * meanZ;
    fit.rss = std::max<Extended>(0, syy - fit.p * sxy - fit.q * szy);
    return fit;
  }

 private:
  std::vector<Extended> y_, logT_, rootT_;
};

// The tau of least residual in (lo, hi]: a scan in ln(tau - lo), then a
// golden-section search between the neighbours of the best scanned value.
// None when the least residual lies at an end of the interval.
std::optional<Extended> BestTau(const TWaveFitter& fitter, Extended lo, Extended hi) {
  const Extended span = hi - lo;
  const auto tauAt = [&](Extended u) { return lo + span * std::exp(u); };
  const Extended u0 = std::log(kNearestTau);
  const Extended du = -u0 / kScanSteps;
  int best = -1;
  Extended bestRss = std::numeric_limits<Extended>::infinity();
  for (int i = 0; i <= kScanSteps; ++i) {
    const Extended rss = fitter.Fit(tauAt(u0 + i * du)).rss;
    if (rss < bestRss) {
      bestRss = rss;
      best = i;
    }
  }
  if (best <= 0 || best >= kScanSteps) return std::nullopt;
  Extended a = u0 + (best - 1) * du, b = u0 + (best + 1) * du;
  const Extended g = (std::sqrt(5.0L) - 1) / 2;
  Extended c = b - g * (b - a), d = a + g * (b - a);
  Extended fc = fitter.Fit(tauAt(c)).rss, fd = fitter.Fit(tauAt(d)).rss;
  for (int i = 0; i < kRefineSteps; ++i) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = fitter.Fit(tauAt(c)).rss;
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = fitter.Fit(tauAt(d)).rss;
    }
  }
  return tauAt((a + b) / 2);
}

// The first index whose time is at least t.
std::size_t FirstAtOrAfter(const std::vector<Extended>& times, Extended t) {
  return static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), t) - times.begin());
}

// Where the curve rises fastest after a flatter wave, or why there is no such rise.
struct TRise {
  std::size_t steepest = 0;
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
    Extended sum = 0;
    for (std::size_t k = from; k < from + few; ++k) sum += c.y[k];
    return sum / static_cast<Extended>(few);
  };
  return mean(n - few) - mean(n - tenth - few) > kStillRising;
}

TRise FindRise(const TCurve& c) {
  const std::size_t n = c.t.size();
  const std::size_t w = std::max<std::size_t>(1, n / kSlopeWindowShare);
  std::vector<Extended> slope(n, 0);
  for (std::size_t k = w; k + w < n; ++k) slope[k] = (c.y[k + w] - c.y[k - w]) / (c.t[k + w] - c.t[k - w]);
  const std::size_t first = w, last = n - 1 - w;  // slopes exist on [first, last]

  // The steepest slope among those that a flatter stretch precedes: the
  // charging at the start of a run is steep too, but nothing flatter comes
  // before it.
  std::optional<std::size_t> steepest;
  Extended flattest = slope[first];
  for (std::size_t k = first; k <= last; ++k) {
    flattest = std::min(flattest, slope[k]);
    if (slope[k] > 0 && flattest <= kFlatterWave * slope[k] && (!steepest || slope[k] > slope[*steepest])) steepest = k;
  }
  TRise rise;
  if (!steepest) {
    rise.none = RisesAtItsEnd(c) ? NoTransition::StoppedBefore : NoTransition::NoRiseAfterWave;
    return rise;
  }
  const std::size_t k = *steepest;
  const bool ended =
      std::any_of(slope.begin() + static_cast<std::ptrdiff_t>(k), slope.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                  [&](Extended s) { return s <= kRiseEnded * slope[k]; });
  if (!ended) {
    rise.none = NoTransition::StoppedBefore;
    return rise;
  }
  const auto wave = std::min_element(slope.begin() + static_cast<std::ptrdiff_t>(first),
                                     slope.begin() + static_cast<std::ptrdiff_t>(k));
  const Extended waveLevel = c.y[static_cast<std::size_t>(wave - slope.begin())];
  const Extended top = *std::max_element(c.y.begin() + static_cast<std::ptrdiff_t>(k), c.y.end());
  if (top - waveLevel < kLeastRise) {
    rise.none = NoTransition::NoRiseAfterWave;
    return rise;
  }
  rise.steepest = k;
  return rise;
}

// Tau by fits of the wave over a stretch that follows the fitted tau.
std::optional<Extended> FitTau(const TCurve& c, Extended steepestTime, NoTransition& why) {
  Extended end = kFirstFitEnd * steepestTime;
  Extended start = kFitStart * end / kFitEnd;
  std::optional<Extended> tau;
  for (int i = 0; i < kFits; ++i) {
    const std::size_t first = std::max<std::size_t>(1, FirstAtOrAfter(c.t, start));
    const std::size_t last = FirstAtOrAfter(c.t, end);
    if (last <= first || last - first < kFewestFitPoints) {
      why = NoTransition::TooFewPoints;
      return std::nullopt;
    }
    const TWaveFitter fitter(c, first, last);
    // The search starts just past the last fitted point.
    const Extended lo = c.t[last - 1];
    tau = BestTau(fitter, lo, kLatestTau * steepestTime);
    // A rising wave climbs as ln(tau^1/2 - t^1/2) falls.
    if (!tau || !(fitter.Fit(*tau).q < 0)) {
      why = NoTransition::WaveDoesNotFit;
      return std::nullopt;
    }
    start = kFitStart * *tau;
    end = kFitEnd * *tau;
  }
  return tau;
}

Extended Interpolated(std::span<const TDataPoint> points, Extended t) {
  std::size_t hi = 1;
  while (hi + 1 < points.size() && points[hi].time.Value() < t) ++hi;
  const Extended t0 = points[hi - 1].time.Value(), t1 = points[hi].time.Value();
  const Extended e0 = points[hi - 1].potential.Value(), e1 = points[hi].potential.Value();
  return e0 + (e1 - e0) * (t - t0) / (t1 - t0);
}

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

TTransitionSearch FindTransition(std::span<const TDataPoint> points, int direction) {
  TTransitionSearch search;
  const std::size_t n = points.size();
  if (n < kFewestPoints) {
    search.reason = NoTransition::TooFewPoints;
    return search;
  }
  const Extended origin = points.front().time.Value();
  if (direction == 0) direction = points.back().potential.Value() >= points.front().potential.Value() ? 1 : -1;
  const Extended sign = direction > 0 ? 1 : -1;
  TCurve c;
  c.t.reserve(n);
  c.y.reserve(n);
  for (const TDataPoint& p : points) {
    const Extended t = p.time.Value() - origin;
    if (!c.t.empty() && !(t > c.t.back())) {
      search.reason = NoTransition::TimesNotIncreasing;
      return search;
    }
    c.t.push_back(t);
    c.y.push_back(sign * p.potential.Value());
  }
  const auto [low, high] = std::minmax_element(c.y.begin(), c.y.end());
  if (*high - *low < kLeastSpan) {
    search.reason = NoTransition::Flat;
    return search;
  }
  const TRise rise = FindRise(c);
  if (rise.none) {
    search.reason = *rise.none;
    return search;
  }
  const Extended steepestTime = c.t[rise.steepest];
  const std::optional<Extended> tau = FitTau(c, steepestTime, search.reason);
  if (!tau) return search;
  TTransition found;
  found.start = origin;
  found.tau = *tau;
  found.steepestRise = steepestTime;
  found.quarterPotential = Interpolated(points, origin + *tau / 4);
  search.found = found;
  return search;
}

Extended SandConcentration(Extended amperes, Extended tau, int electrons, Extended areaCm2, Extended diffusionCm2PerS) {
  return 2 * std::fabs(amperes) * std::sqrt(tau) /
         (electrons * kFaraday * areaCm2 * std::sqrt(std::numbers::pi_v<Extended> * diffusionCm2PerS));
}

}  // namespace galvo
