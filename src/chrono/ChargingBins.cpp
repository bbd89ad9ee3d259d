#include "chrono/ChargingBins.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace galvo {
namespace {

constexpr std::size_t kMostBins = 400;

}  // namespace

std::vector<TChargingBin> ChargingBins(const TCurve& c, std::size_t end) {
  end = std::min(end, c.t.size());
  if (end < 2) return {};
  const std::size_t n = end - 1;
  const std::size_t count = std::min(n, kMostBins);
  std::vector<TChargingBin> bins(count);
  // The nodes: the potential before the step, then each bin.
  std::vector<double> nodeT{0.0}, nodeE{c.y[0]};
  nodeT.reserve(count + 1);
  nodeE.reserve(count + 1);
  for (std::size_t b = 0; b < count; ++b) {
    const std::size_t from = 1 + b * n / count, to = 1 + (b + 1) * n / count;
    TChargingBin& bin = bins[b];
    for (std::size_t k = from; k < to; ++k) {
      bin.t += c.t[k];
      bin.e += c.y[k];
    }
    bin.w = static_cast<double>(to - from);
    bin.t /= bin.w;
    bin.e /= bin.w;
    bin.rootT = std::sqrt(bin.t);
    nodeT.push_back(bin.t);
    nodeE.push_back(bin.e);
  }
  const double twoOverRootPi = 2 / std::sqrt(std::numbers::pi);
  for (std::size_t b = 0; b < count; ++b) {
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
    const std::size_t lo = node - 1, hi = std::min(node + 1, count);
    bin.slope = (nodeE[hi] - nodeE[lo]) / (nodeT[hi] - nodeT[lo]);
  }
  return bins;
}

}  // namespace galvo
