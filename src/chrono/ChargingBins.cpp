#include "chrono/ChargingBins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace galvo {
namespace {

constexpr std::size_t kMostBins = 400;

// The points [from, to) in `count` bins of neighbouring points.
void AddBins(const TCurve& c, std::size_t from, std::size_t to, std::size_t count, std::vector<TChargingBin>& bins) {
  const std::size_t n = to - from;
  count = std::clamp<std::size_t>(count, n > 0 ? 1 : 0, n);
  for (std::size_t b = 0; b < count; ++b) {
    TChargingBin bin;
    const std::size_t first = from + b * n / count, last = from + (b + 1) * n / count;
    for (std::size_t k = first; k < last; ++k) {
      bin.t += c.t[k];
      bin.e += c.y[k];
    }
    bin.w = static_cast<double>(last - first);
    bin.t /= bin.w;
    bin.e /= bin.w;
    bin.rootT = std::sqrt(bin.t);
    bins.push_back(bin);
  }
}

}  // namespace

std::vector<TChargingBin> ChargingBins(const TCurve& c, std::size_t end, std::optional<std::size_t> corner) {
  end = std::min(end, c.t.size());
  if (end < 2) return {};
  const std::size_t n = end - 1;
  const std::size_t count = std::min(n, kMostBins);
  std::vector<TChargingBin> bins;
  bins.reserve(count + 1);
  if (corner && *corner >= 1 && *corner < end) {
    // The corner's share of the bins before it, the rest after it.
    const std::size_t before = (*corner - 1) * count / n;
    AddBins(c, 1, *corner, before, bins);
    AddBins(c, *corner, *corner + 1, 1, bins);
    AddBins(c, *corner + 1, end, count - std::min(count, before + 1), bins);
  } else {
    AddBins(c, 1, end, count, bins);
  }
  // The nodes: the potential before the step, then each bin.
  std::vector<double> nodeT{0.0}, nodeE{c.y[0]};
  nodeT.reserve(bins.size() + 1);
  nodeE.reserve(bins.size() + 1);
  for (const TChargingBin& bin : bins) {
    nodeT.push_back(bin.t);
    nodeE.push_back(bin.e);
  }
  const double twoOverRootPi = 2 / std::sqrt(std::numbers::pi);
  for (std::size_t b = 0; b < bins.size(); ++b) {
    const std::size_t node = b + 1;
    double s = 0;
    for (std::size_t j = 0; j < node; ++j) {
      const double slope = (nodeE[j + 1] - nodeE[j]) / (nodeT[j + 1] - nodeT[j]);
      s += slope * (std::sqrt(nodeT[node] - nodeT[j]) - std::sqrt(nodeT[node] - nodeT[j + 1]));
    }
    TChargingBin& bin = bins[b];
    bin.s = twoOverRootPi * s;
    bin.kappa = twoOverRootPi / std::sqrt(nodeT[node] - nodeT[node - 1]);
    bin.previous = nodeE[node - 1];
    bin.before = bin.s - bin.kappa * (bin.e - bin.previous);
    const std::size_t lo = node - 1, hi = std::min(node + 1, bins.size());
    bin.slope = (nodeE[hi] - nodeE[lo]) / (nodeT[hi] - nodeT[lo]);
  }
  return bins;
}

}  // namespace galvo
