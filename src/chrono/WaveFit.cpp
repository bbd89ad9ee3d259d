#include "chrono/WaveFit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace galvo {
namespace {

// Bins are made when a stretch has more points than this: a few hundred
// points of a wave hold all its shape.
constexpr std::size_t kMostBins = 400;
// The scan finds the valley of the residual, the golden-section search its
// bottom: 24 steps narrow it to a hundred-thousandth of the scan's step, far
// below what the points tell (double precision has digits to spare).
constexpr int kScanSteps = 16;
constexpr int kRefineSteps = 24;

}  // namespace

TWaveFitter::TWaveFitter(std::span<const double> t, std::span<const double> y, std::optional<double> reversalAfter)
    : t1_(reversalAfter) {
  const std::size_t n = t.size();
  const std::size_t bins = std::min(n, kMostBins);
  for (std::size_t b = 0; b < bins; ++b) {
    const std::size_t from = b * n / bins, to = (b + 1) * n / bins;
    double st = 0, sy = 0;
    for (std::size_t k = from; k < to; ++k) {
      st += t[k];
      sy += y[k];
    }
    const double w = static_cast<double>(to - from);
    t_.push_back(st / w);
    y_.push_back(sy / w);
    weight_.push_back(w);
  }
  for (std::size_t k = 0; k < t_.size(); ++k) {
    rootT_.push_back(std::sqrt(t_[k]));
    rootT1PlusT_.push_back(t1_ ? std::sqrt(*t1_ + t_[k]) : 0.0);
    logT_.push_back(std::log(t_[k]));
    weightSum_ += weight_[k];
    meanLogT_ += weight_[k] * logT_[k];
    meanY_ += weight_[k] * y_[k];
  }
  if (weightSum_ > 0) {
    meanLogT_ /= weightSum_;
    meanY_ /= weightSum_;
  }
}

double TWaveFitter::Vanishing(double tau, double rootT, double rootT1PlusT) const {
  if (!t1_) return std::sqrt(tau) - rootT;
  return rootT1PlusT - std::sqrt((*t1_ + tau) / tau) * rootT;
}

TWaveFit TWaveFitter::Fit(double tau, WaveShape shape) const {
  const std::size_t m = t_.size();
  TWaveFit fit;
  if (m < 4) return fit;
  // Columns centred on their weighted means keep the normal equations well
  // conditioned in double precision.
  double meanZ = 0;
  std::array<double, kMostBins> z{};  // m is at most kMostBins
  for (std::size_t k = 0; k < m; ++k) {
    const double v = Vanishing(tau, rootT_[k], rootT1PlusT_[k]);
    if (!(v > 0)) return fit;
    z[k] = std::log(v);
    meanZ += weight_[k] * z[k];
  }
  meanZ /= weightSum_;
  double sxx = 0, sxz = 0, szz = 0, sxy = 0, szy = 0, syy = 0;
  for (std::size_t k = 0; k < m; ++k) {
    const double w = weight_[k];
    const double x = logT_[k] - meanLogT_, u = z[k] - meanZ, v = y_[k] - meanY_;
    sxx += w * x * x;
    sxz += w * x * u;
    szz += w * u * u;
    sxy += w * x * v;
    szy += w * u * v;
    syy += w * v * v;
  }
  if (shape != WaveShape::Free) {
    // One column z + r x: E = a + q (ln v + r ln t).
    const double r = shape == WaveShape::Reversible ? -0.5 : 0.0;
    const double scc = szz + 2 * r * sxz + r * r * sxx, scy = szy + r * sxy;
    if (!(scc > 0)) return fit;
    fit.q = scy / scc;
    fit.p = r * fit.q;
    fit.a = meanY_ - fit.p * meanLogT_ - fit.q * meanZ;
    fit.rss = std::max(0.0, syy - fit.q * scy);
    return fit;
  }
  const double det = sxx * szz - sxz * sxz;
  if (!(det > 1e-12 * sxx * szz)) return fit;
  fit.p = (sxy * szz - szy * sxz) / det;
  fit.q = (szy * sxx - sxy * sxz) / det;
  fit.a = meanY_ - fit.p * meanLogT_ - fit.q * meanZ;
  fit.rss = std::max(0.0, syy - fit.p * sxy - fit.q * szy);
  return fit;
}

double TWaveFitter::Potential(const TWaveFit& fit, double tau, double t) const {
  const double rootT = std::sqrt(t);
  const double v = Vanishing(tau, rootT, t1_ ? std::sqrt(*t1_ + t) : 0.0);
  return fit.a + fit.p * std::log(t) + fit.q * std::log(v);
}

double BestTauWithin(const TWaveFitter& fitter, double lo, double hi, WaveShape shape) {
  const auto rss = [&](double tau) { return fitter.Fit(tau, shape).rss; };
  int best = 0;
  double bestRss = std::numeric_limits<double>::infinity();
  const double step = (hi - lo) / kScanSteps;
  for (int i = 0; i <= kScanSteps; ++i) {
    const double r = rss(lo + i * step);
    if (r < bestRss) {
      bestRss = r;
      best = i;
    }
  }
  double a = lo + std::max(0, best - 1) * step, b = lo + std::min(kScanSteps, best + 1) * step;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = rss(c), fd = rss(d);
  for (int i = 0; i < kRefineSteps; ++i) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = rss(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = rss(d);
    }
  }
  const double inside = (a + b) / 2;
  // The ends themselves, where the valley runs out at them.
  double tau = inside, least = rss(inside);
  for (const double end : {lo, hi}) {
    const double r = rss(end);
    if (r < least) {
      least = r;
      tau = end;
    }
  }
  return tau;
}

}  // namespace galvo
