#include "analysis/NearestPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Rounding.h"
#include "data/DataPoint.h"
#include "graph/GraphView.h"

namespace galvo {
namespace {

// 2^14 indices: a run's 16001 points and the list's 16100 are resolved
// below one index.
constexpr int kHalvings = 14;

Extended Stored(Extended x) { return RoundToReal48Saturating(x); }

}  // namespace

std::size_t NearestPointToTime(const TDataPointList& points, Extended tc) {
  const std::size_t n = points.size();
  tc = Stored(tc);
  auto time = [&](std::size_t k) { return points[k].time.Value(); };

  Extended pos = Stored(static_cast<Extended>(n - 1));
  Extended half = pos;
  int dir = -1;
  std::size_t k = n - 1;
  for (int step = 0; step < kHalvings; ++step) {
    half = Stored(half / 2);
    pos = Stored(pos + dir * half);
    // The halvings keep pos inside 0 .. n - 1; the limits only guard the index.
    k = static_cast<std::size_t>(std::clamp<std::int64_t>(RoundHalfEven(pos), 0, static_cast<std::int64_t>(n - 1)));
    dir = time(k) >= tc ? -1 : +1;
  }

  // Both sides of a comparison are kept alike, so two points at exactly the
  // same distance stay a tie, which the bisection's result wins.
  const Extended d = Stored(std::fabs(tc - time(k)));
  if (k > 0 && d > Stored(std::fabs(tc - time(k - 1)))) --k;
  if (k < n - 1 && d > Stored(std::fabs(tc - time(k + 1)))) ++k;
  return k;
}

std::size_t FindNearestPoint(const TDataPointList& points, const TGraphView& graph, int x) {
  return NearestPointToTime(points, graph.T(x));
}

}  // namespace galvo
