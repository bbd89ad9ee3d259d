#include "chrono/ChargingFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "chrono/ChargingBins.h"
#include "chrono/WaveFit.h"

namespace galvo {
namespace {

// The wave's slope, RT/F and 2 RT/F at room temperature: where the descent
// starts for a reversible wave and for one of slow electron transfer, and
// the bounds it keeps to.
constexpr double kReversibleSlope = 0.0257;    // V
constexpr double kIrreversibleSlope = 0.0514;  // V
constexpr double kLeastSlope = 0.005;          // V
constexpr double kMostSlope = 0.5;             // V
// Where the rise gives no start for c, it starts as if the double layer had
// taken this share of tau^1/2 at the last point.
constexpr double kLeastCharging = 1e-3;
// A bin's model potential is looked for this far about its own.
constexpr double kReach = 1;  // V
constexpr int kRootSteps = 30;
constexpr double kRootSettled = 1e-7;  // V
constexpr int kMostSteps = 60;
// The fit needs a stretch of the wave and its rise, not a handful of bins.
constexpr std::size_t kFewestChargingBins = 8;
// The descent stops when a step gains less than this share of the cost.
constexpr double kSettled = 1e-9;
// A share of the current the couple keeps at least, whatever the slope's noise.
constexpr double kLeastShare = 1e-3;

const double kTwoOverRootPi = 2 / std::sqrt(std::numbers::pi);

// tau^1/2, c, a, s.
using TParams = std::array<double, 4>;
using TMatrix = std::array<TParams, 4>;

// U, the u at which the wave stands at potential e, with dU/dE and dU / d parameter.
struct TWaveAt {
  double u = 0, du = 0;
  TParams slopes{};
};

TWaveAt WaveAt(const TChargingBin& bin, double e, const TParams& x, WaveShape shape) {
  const auto [r, c, a, s] = x;
  const double z = (e - a) / s;
  const double g = std::exp(std::clamp(-z, -700.0, 700.0));
  TWaveAt w;
  if (shape == WaveShape::Reversible) {
    const double l = 1 / (1 + g);
    w.u = r * l;
    w.du = r * l * (1 - l) / s;
    w.slopes = {l, 0, -w.du, -w.du * z};
    return w;
  }
  // The couple's share of the current, less what charges the double layer.
  const double f = std::max(kLeastShare, 1 - c * kTwoOverRootPi * bin.slope);
  w.u = r * (1 - f * g);
  w.du = r * f * g / s;
  w.slopes = {1 - f * g, r * g * kTwoOverRootPi * bin.slope, -w.du, -w.du * z};
  return w;
}

struct TTerms {
  double residual = 0;  // V: the bin's potential less the one the model gives it
  TParams slopes{};     // d residual / d parameter
};

// The potential the model gives a bin after the bins before it: where
//   t^1/2 - c (S_before + kappa (E - E_previous)) = U(E),
// the left side falling with E and the right rising (Newton's steps, kept
// within a bracket).
TTerms Terms(const TChargingBin& bin, const TParams& x, WaveShape shape) {
  const double c = x[1];
  TWaveAt w;
  const auto gap = [&](double e) {
    w = WaveAt(bin, e, x, shape);
    return bin.rootT - c * (bin.before + bin.kappa * (e - bin.previous)) - w.u;
  };
  double lo = bin.e - kReach, hi = bin.e + kReach, e = bin.e;
  double g = gap(e);
  for (int i = 0; i < kRootSteps; ++i) {
    (g > 0 ? lo : hi) = e;
    const double falls = c * bin.kappa + w.du;
    double next = falls > 0 ? e + g / falls : (lo + hi) / 2;
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    const bool settled = std::fabs(next - e) < kRootSettled;
    e = next;
    g = gap(e);
    if (settled) break;
  }
  TTerms t;
  t.residual = bin.e - e;
  // The model's potential moves by each parameter's share of the gap over
  // how fast the gap falls with the potential; the residual the other way.
  const double falls = std::max(c * bin.kappa + w.du, 1e-12);
  const double charged = bin.before + bin.kappa * (e - bin.previous);
  const TParams gapSlopes = {-w.slopes[0], -charged - w.slopes[1], -w.slopes[2], -w.slopes[3]};
  for (std::size_t i = 0; i < 4; ++i) t.slopes[i] = -gapSlopes[i] / falls;
  return t;
}

struct TState {
  double cost = 0;  // V2 x points
  TMatrix normal{};
  TParams gradient{};
};

TState Evaluate(const std::vector<TChargingBin>& bins, std::size_t first, const TParams& x, WaveShape shape) {
  TState st;
  for (std::size_t b = first; b < bins.size(); ++b) {
    const TTerms t = Terms(bins[b], x, shape);
    const double w = bins[b].w;
    st.cost += w * t.residual * t.residual;
    for (std::size_t i = 0; i < 4; ++i) {
      st.gradient[i] += w * t.slopes[i] * t.residual;
      for (std::size_t j = 0; j < 4; ++j) st.normal[i][j] += w * t.slopes[i] * t.slopes[j];
    }
  }
  return st;
}

// m d = v by elimination with pivoting; false when m is singular.
bool Solve(TMatrix m, TParams v, TParams& d) {
  for (std::size_t col = 0; col < 4; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < 4; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    if (!(std::fabs(m[pivot][col]) > 0)) return false;
    std::swap(m[col], m[pivot]);
    std::swap(v[col], v[pivot]);
    for (std::size_t row = col + 1; row < 4; ++row) {
      const double f = m[row][col] / m[col][col];
      for (std::size_t k = col; k < 4; ++k) m[row][k] -= f * m[col][k];
      v[row] -= f * v[col];
    }
  }
  for (std::size_t col = 4; col-- > 0;) {
    double sum = v[col];
    for (std::size_t k = col + 1; k < 4; ++k) sum -= m[col][k] * d[k];
    d[col] = sum / m[col][col];
  }
  return true;
}

TParams Bounded(TParams x) {
  x[0] = std::max(x[0], 1e-9);
  x[1] = std::max(x[1], 0.0);
  x[3] = std::clamp(x[3], kLeastSlope, kMostSlope);
  return x;
}

struct TShapeFit {
  TParams x{};
  double cost = 0;
};

// Levenberg-Marquardt's descent from x.
std::optional<TShapeFit> Descend(const std::vector<TChargingBin>& bins, std::size_t first, TParams x, WaveShape shape) {
  TState st = Evaluate(bins, first, x, shape);
  double damping = 1e-3;
  for (int step = 0; step < kMostSteps && damping < 1e9; ++step) {
    TMatrix m = st.normal;
    TParams down{}, d{};
    for (std::size_t i = 0; i < 4; ++i) {
      m[i][i] *= 1 + damping;
      down[i] = -st.gradient[i];
    }
    if (!Solve(m, down, d)) return std::nullopt;
    TParams next = x;
    for (std::size_t i = 0; i < 4; ++i) next[i] += d[i];
    next = Bounded(next);
    const TState trial = Evaluate(bins, first, next, shape);
    if (!(trial.cost < st.cost)) {
      damping *= 10;
      continue;
    }
    const bool settled = st.cost - trial.cost <= kSettled * st.cost;
    x = next;
    st = trial;
    damping = std::max(damping / 10, 1e-9);
    if (settled) break;
  }
  if (!std::isfinite(st.cost)) return std::nullopt;
  return TShapeFit{x, st.cost};
}

// c to start from: the rise past halfway up from E(tau/4), where u stays at
// tau^1/2, gives it as the slope of t^1/2 against S.
double StartingCharging(const std::vector<TChargingBin>& bins, std::size_t first, double quarterPotential, double r) {
  const double midway = (quarterPotential + bins.back().e) / 2;
  double n = 0, ss = 0, st = 0, sss = 0, sst = 0;
  for (std::size_t b = first; b < bins.size(); ++b) {
    if (bins[b].e < midway) continue;
    n += 1;
    ss += bins[b].s;
    st += bins[b].rootT;
    sss += bins[b].s * bins[b].s;
    sst += bins[b].s * bins[b].rootT;
  }
  const double det = n * sss - ss * ss;
  const double c = det > 0 ? (n * sst - ss * st) / det : 0;
  if (c > 0) return c;
  return kLeastCharging * r / std::max(std::fabs(bins.back().s), 1e-9);
}

}  // namespace

std::optional<TChargedWave> FitWithCharging(const TCurve& c, std::size_t end, double fitFrom, double tauGuess) {
  if (!(tauGuess > 0)) return std::nullopt;
  const std::vector<TChargingBin> bins = ChargingBins(c, end);
  const auto first = static_cast<std::size_t>(
      std::find_if(bins.begin(), bins.end(), [&](const TChargingBin& b) { return b.t >= fitFrom; }) - bins.begin());
  if (bins.size() < first + kFewestChargingBins) return std::nullopt;
  const double r = std::sqrt(tauGuess);
  // E(tau/4): half the couple used up at the surface.
  const auto quarter =
      std::find_if(bins.begin(), bins.end(), [&](const TChargingBin& b) { return b.t >= tauGuess / 4; });
  const double half = quarter == bins.end() ? bins.back().e : quarter->e;
  const double c0 = StartingCharging(bins, first, half, r);
  std::optional<TShapeFit> best;
  for (const WaveShape shape : {WaveShape::Reversible, WaveShape::Irreversible}) {
    const double s = shape == WaveShape::Reversible ? kReversibleSlope : kIrreversibleSlope;
    const double a = shape == WaveShape::Reversible ? half : half - s * std::numbers::ln2;
    const std::optional<TShapeFit> fit = Descend(bins, first, {r, c0, a, s}, shape);
    if (fit && (!best || fit->cost < best->cost)) best = fit;
  }
  if (!best) return std::nullopt;
  TChargedWave wave;
  wave.tau = best->x[0] * best->x[0];
  wave.charging = best->x[1];
  return wave;
}

}  // namespace galvo
