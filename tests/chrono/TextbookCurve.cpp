#include "TextbookCurve.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace galvo::testing {
namespace {

constexpr double kFaraday = 96485.33212;
constexpr double kF = kFaraday / (8.314462618 * 298.15);  // F/RT, 1/V
constexpr double kBackgroundTafel = 0.052;                // V per e-fold
// The diffusion is solved on a grid this fine (time steps over the run).
constexpr int kGridSteps = 6000;

double Mol(double milliMolar) { return milliMolar * 1e-6; }  // mol/cm3

class TSolver {
 public:
  TSolver(const TTextbookCell& cell, double h) : cell_(cell), h_(h), history_(cell.couples.size()) {
    k_ = kFaraday * cell.areaCm2 * std::sqrt(cell.diffusionCm2PerS);
    w0_ = Weight(0);
  }

  // The potential after one more step at `amperes`; the couples' currents kept.
  double Step(double amperes, double before) {
    const std::size_t n = steps_;
    std::vector<double> hist(cell_.couples.size(), 0.0);
    for (std::size_t c = 0; c < hist.size(); ++c)
      for (std::size_t j = 0; j < n; ++j) hist[c] += history_[c][j] * weights_[n - j];
    double lo = before - 4, hi = before + 4;
    for (int i = 0; i < 80; ++i) {
      const double mid = (lo + hi) / 2;
      (Balance(mid, before, hist) < amperes ? lo : hi) = mid;
    }
    const double e = (lo + hi) / 2;
    for (std::size_t c = 0; c < hist.size(); ++c) history_[c].push_back(Faradaic(c, e, hist[c]));
    ++steps_;
    weights_.push_back(Weight(steps_));
    return e;
  }

 private:
  double Weight(std::size_t m) const {
    const double x = static_cast<double>(m);
    return 2 * std::sqrt(h_ / std::numbers::pi) * (std::sqrt(x + 1) - std::sqrt(x));
  }

  // The couple's current at potential e, given the history of its semi-integral.
  double Faradaic(std::size_t c, double e, double hist) const {
    const TTextbookCouple& couple = cell_.couples[c];
    const double bulk = Mol(couple.milliMolar);
    if (couple.k0 <= 0) {
      const double ratio = std::exp(std::min(700.0, kF * (e - couple.e0)));
      const double x = std::isinf(ratio) ? bulk : ratio * bulk / (1 + ratio);  // C_O at the surface
      return (k_ * x - hist) / w0_;
    }
    const double eta = e - couple.e0;
    const double base = kFaraday * cell_.areaCm2 * couple.k0;
    const double kf = base * std::exp(std::min(700.0, (1 - couple.alpha) * kF * eta));
    const double kb = base * std::exp(std::min(700.0, -couple.alpha * kF * eta));
    return (kf * bulk - (kf + kb) * hist / k_) / (1 + (kf + kb) * w0_ / k_);
  }

  double Balance(double e, double before, const std::vector<double>& hist) const {
    double i = cell_.cdlFarads * (e - before) / h_;
    for (std::size_t c = 0; c < hist.size(); ++c) i += Faradaic(c, e, hist[c]);
    const double unit = 1e-6 * cell_.areaCm2;
    i += unit * std::exp(std::min(700.0, (e - cell_.backgroundOxidation) / kBackgroundTafel));
    i -= unit * std::exp(std::min(700.0, (cell_.backgroundReduction - e) / kBackgroundTafel));
    return i;
  }

  const TTextbookCell& cell_;
  double h_;
  double k_ = 0, w0_ = 0;
  std::size_t steps_ = 0;
  std::vector<double> weights_{0.0};  // weights_[m] for m >= 1; [0] unused here
  std::vector<std::vector<double>> history_;
};

double CurrentAt(const std::vector<TCurrentPiece>& programme, double t) {
  double amperes = 0;
  for (const TCurrentPiece& p : programme)
    if (t > p.from) amperes = p.amperes;
  return amperes;
}

// Gaussian noise of the same numbers on every standard library.
class TNoise {
 public:
  explicit TNoise(unsigned seed) : engine_(seed) {}
  double Next() {
    const double u1 = (static_cast<double>(engine_()) + 1) / 4294967297.0;
    const double u2 = static_cast<double>(engine_()) / 4294967296.0;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace

std::vector<TDataPoint> TextbookCurve(const TTextbookCell& cell, const std::vector<TCurrentPiece>& programme,
                                      const TSampling& sampling) {
  const auto samples = static_cast<int>(std::floor(sampling.end / sampling.period + 1e-9));
  const int substeps = std::max(sampling.averaged ? 8 : 1, kGridSteps / std::max(1, samples));
  const double h = sampling.period / substeps;
  TSolver solver(cell, h);
  // The measured potential at the end of each grid step, i R included.
  std::vector<double> measured{cell.restPotential};
  double e = cell.restPotential;
  const int steps = samples * substeps + substeps / 2 + 1;
  for (int s = 1; s <= steps; ++s) {
    const double t = s * h;
    const double amperes = CurrentAt(programme, t - h / 2);
    e = solver.Step(amperes, e);
    measured.push_back(e + amperes * cell.ruOhms);
  }
  TNoise noise(sampling.seed);
  std::vector<TDataPoint> points;
  for (int k = 0; k <= samples; ++k) {
    double v = measured[static_cast<std::size_t>(k * substeps)];
    if (sampling.averaged && k > 0) {
      double sum = 0;
      const int from = k * substeps - substeps / 2;
      for (int s = from + 1; s <= from + substeps; ++s) sum += measured[static_cast<std::size_t>(s)];
      v = sum / substeps;
    }
    v += sampling.noiseRms * noise.Next();
    points.push_back({*Real48::FromValue(k * sampling.period), *Real48::FromValue(v)});
  }
  return points;
}

double SandTau(const TTextbookCell& cell, double milliMolar, double amperes) {
  const double root = kFaraday * cell.areaCm2 * Mol(milliMolar) * std::sqrt(std::numbers::pi * cell.diffusionCm2PerS) /
                      (2 * std::fabs(amperes));
  return root * root;
}

}  // namespace galvo::testing
