#include "chrono/StepCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace galvo {
namespace {

// A spike stands out of the median of its neighbours by this many times the
// curve's own scatter about those medians, and by this much at least: a
// clean curve has no scatter, and its steps of a few millivolts are no spikes.
constexpr double kSpikeScatters = 10;
constexpr double kLeastSpike = 0.02;  // V
constexpr std::size_t kReach = 2;     // neighbours on each side
constexpr int kSpikePasses = 2;

double MedianOfFive(std::array<double, 5> v) {
  std::nth_element(v.begin(), v.begin() + 2, v.end());
  return v[2];
}

// The value at t[k] of the cubic through the points two either side of k.
double BetweenNeighbours(const std::vector<double>& t, const std::vector<double>& y, std::size_t k) {
  const std::array<std::size_t, 4> at = {k - 2, k - 1, k + 1, k + 2};
  double sum = 0;
  for (const std::size_t i : at) {
    double weight = 1;
    for (const std::size_t j : at)
      if (j != i) weight *= (t[k] - t[j]) / (t[i] - t[j]);
    sum += weight * y[i];
  }
  return sum;
}

// One pass: a point that stands out of the median of its neighbours, more
// than any other point among them, takes the cubic through its four
// neighbours (the median, where one of them stands out too, or next to the
// first point). The
// neighbours of a spike stand out of their medians as well, by a step of a
// steep rise; they keep their values. True when a point changed.
bool RemoveWorstSpikes(const std::vector<double>& t, std::vector<double>& y) {
  const std::size_t n = y.size();
  std::vector<double> median(n), offset(n, 0.0), offsets;
  offsets.reserve(n);
  for (std::size_t k = kReach; k + kReach < n; ++k) {
    median[k] = MedianOfFive({y[k - 2], y[k - 1], y[k], y[k + 1], y[k + 2]});
    offset[k] = std::fabs(y[k] - median[k]);
    offsets.push_back(offset[k]);
  }
  // The scatter: the median offset, scaled to a standard deviation.
  std::nth_element(offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(offsets.size() / 2), offsets.end());
  const double scatter = 1.4826 * offsets[offsets.size() / 2];
  const double limit = std::max(kLeastSpike, kSpikeScatters * scatter);
  std::vector<bool> spike(n, false);
  for (std::size_t k = kReach; k + kReach < n; ++k) {
    if (!(offset[k] > limit)) continue;
    bool worst = true;
    for (std::size_t j = k - kReach; j <= k + kReach; ++j)
      worst = worst && (j < k ? offset[k] > offset[j] : offset[k] >= offset[j]);
    spike[k] = worst;
  }
  std::vector<double> cleaned = y;
  bool changed = false;
  for (std::size_t k = kReach; k + kReach < n; ++k) {
    if (!spike[k]) continue;
    // The first point may lie before a jump of the step: no cubic through it.
    const bool clear = k > kReach && !spike[k - 2] && !spike[k - 1] && !spike[k + 1] && !spike[k + 2];
    cleaned[k] = clear ? BetweenNeighbours(t, y, k) : median[k];
    changed = true;
  }
  // The two points at each end keep their values: the first ones hold the
  // jump of the step, the last ones may be the head of a rise a limit stopped.
  y = std::move(cleaned);
  return changed;
}

// A second pass finds a spike the first left, beside another.
void RemoveSpikes(const std::vector<double>& t, std::vector<double>& y) {
  if (y.size() < 2 * kReach + 1) return;
  for (int pass = 0; pass < kSpikePasses && RemoveWorstSpikes(t, y); ++pass) {
  }
}

}  // namespace

std::optional<TCurve> StepCurve(std::span<const TDataPoint> points, std::size_t first, std::size_t end, double sign) {
  TCurve c;
  end = std::min(end, points.size());
  if (first >= end) return c;
  c.t.reserve(end - first);
  c.y.reserve(end - first);
  for (std::size_t k = first; k < end; ++k) {
    const double t = static_cast<double>(points[k].time.Value());
    if (!c.t.empty() && !(t > c.t.back())) return std::nullopt;
    c.t.push_back(t);
    c.y.push_back(sign * static_cast<double>(points[k].potential.Value()));
  }
  RemoveSpikes(c.t, c.y);
  return c;
}

double StepDirection(std::span<const TDataPoint> points, const TCurrentStep& step) {
  if (step.amperes != 0) return step.amperes > 0 ? 1 : -1;
  const std::size_t last = std::min(step.endPoint, points.size()) - 1;
  return points[last].potential.Value() >= points[step.firstPoint].potential.Value() ? 1 : -1;
}

std::optional<TCurve> CurveOfStep(std::span<const TDataPoint> points, const TCurrentStep& step, double sign) {
  return StepCurve(points, step.firstPoint > 0 ? step.firstPoint - 1 : 0, step.endPoint, sign);
}

std::size_t FirstPointAtOrAfter(const TCurve& curve, double from) {
  return static_cast<std::size_t>(std::lower_bound(curve.t.begin(), curve.t.end(), from) - curve.t.begin());
}

TCurve CurveFrom(const TCurve& curve, double from, double origin) {
  TCurve c;
  for (std::size_t k = FirstPointAtOrAfter(curve, from); k < curve.t.size(); ++k) {
    c.t.push_back(curve.t[k] - origin);
    c.y.push_back(curve.y[k]);
  }
  return c;
}

double PotentialAt(const TCurve& curve, double t) {
  const auto hi = std::lower_bound(curve.t.begin(), curve.t.end(), t) - curve.t.begin();
  if (hi == 0) return curve.y.front();
  const auto k = static_cast<std::size_t>(hi);
  if (k >= curve.t.size()) return curve.y.back();
  const double t0 = curve.t[k - 1], t1 = curve.t[k];
  return curve.y[k - 1] + (curve.y[k] - curve.y[k - 1]) * (t - t0) / (t1 - t0);
}

}  // namespace galvo
