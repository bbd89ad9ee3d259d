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
// The forward step's Sand root starts at most this many times t1^1/2 (a
// reversal after a hundredth of the forward Sand time).
constexpr double kMostForwardRoot = 10;

const double kTwoOverRootPi = 2 / std::sqrt(std::numbers::pi);

// r (tau^1/2 where the couple is used up), c, a, s, and after a reversal k.
constexpr std::size_t kParams = 5;
using TParams = std::array<double, kParams>;
using TMatrix = std::array<TParams, kParams>;

// What the job makes of the model: the wave's shape, where u starts, the
// reversal, and which parameters the points can tell.
struct TModel {
  WaveShape shape = WaveShape::Reversible;
  double floor = 0;  // u where the wave starts: the root of the taus before it
  bool reverse = false;
  double reversal = 0;  // s
  double ratio = 1;     // the current c is counted in (the forward one) over the step's
  std::array<bool, kParams> free{true, true, true, true, false};
};

// The drive, u with the layer's charge left in, with its slopes.
struct TDrive {
  double u = 0;
  TParams slopes{};
};

TDrive Drive(const TChargingBin& bin, const TParams& x, const TModel& m) {
  TDrive d;
  if (!m.reverse) {
    d.u = bin.rootT;
    return d;
  }
  const double rootAfter = std::sqrt(std::max(0.0, bin.t - m.reversal));
  d.u = x[0] - bin.rootT + x[4] * rootAfter;
  d.slopes[0] = 1;
  d.slopes[4] = rootAfter;
  return d;
}

// U, the u at which the wave stands at potential e, with dU/dE and dU / d parameter.
struct TWaveAt {
  double u = 0, du = 0;
  TParams slopes{};
};

TWaveAt WaveAt(const TChargingBin& bin, double e, const TParams& x, const TModel& m) {
  const double r = x[0], c = x[1], a = x[2], s = x[3];
  const double span = r - m.floor;
  const double z = (e - a) / s;
  const double g = std::exp(std::clamp(-z, -700.0, 700.0));
  TWaveAt w;
  if (m.shape == WaveShape::Reversible) {
    const double l = 1 / (1 + g);
    w.u = m.floor + span * l;
    w.du = span * l * (1 - l) / s;
    w.slopes = {l, 0, -w.du, -w.du * z, 0};
    return w;
  }
  // The couple's share of the current, less what charges the double layer.
  const double f = std::max(kLeastShare, 1 - m.ratio * c * kTwoOverRootPi * bin.slope);
  w.u = r - span * f * g;
  w.du = span * f * g / s;
  w.slopes = {1 - f * g, span * g * m.ratio * kTwoOverRootPi * bin.slope, -w.du, -w.du * z, 0};
  return w;
}

struct TTerms {
  double residual = 0;  // V: the bin's potential less the one the model gives it
  TParams slopes{};     // d residual / d parameter
};

// The potential the model gives a bin after the bins before it: where
//   D - c (S_before + kappa (E - E_previous)) = U(E),
// the left side falling with E and the right rising (Newton's steps, kept
// within a bracket).
TTerms Terms(const TChargingBin& bin, const TParams& x, const TModel& m) {
  const double c = x[1];
  const TDrive drive = Drive(bin, x, m);
  TWaveAt w;
  const auto gap = [&](double e) {
    w = WaveAt(bin, e, x, m);
    return drive.u - c * (bin.before + bin.kappa * (e - bin.previous)) - w.u;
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
  for (std::size_t i = 0; i < kParams; ++i) {
    const double gapSlope = drive.slopes[i] - (i == 1 ? charged : 0.0) - w.slopes[i];
    t.slopes[i] = -gapSlope / falls;
  }
  return t;
}

struct TState {
  double cost = 0;  // V2 x points
  TMatrix normal{};
  TParams gradient{};
};

TState Evaluate(const std::vector<TChargingBin>& bins, std::size_t first, const TParams& x, const TModel& m) {
  TState st;
  for (std::size_t b = first; b < bins.size(); ++b) {
    const TTerms t = Terms(bins[b], x, m);
    const double w = bins[b].w;
    st.cost += w * t.residual * t.residual;
    for (std::size_t i = 0; i < kParams; ++i) {
      st.gradient[i] += w * t.slopes[i] * t.residual;
      for (std::size_t j = 0; j < kParams; ++j) st.normal[i][j] += w * t.slopes[i] * t.slopes[j];
    }
  }
  return st;
}

// m d = v by elimination with pivoting; false when m is singular.
bool Solve(TMatrix m, TParams v, TParams& d) {
  for (std::size_t col = 0; col < kParams; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < kParams; ++row)
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    if (!(std::fabs(m[pivot][col]) > 0)) return false;
    std::swap(m[col], m[pivot]);
    std::swap(v[col], v[pivot]);
    for (std::size_t row = col + 1; row < kParams; ++row) {
      const double f = m[row][col] / m[col][col];
      for (std::size_t k = col; k < kParams; ++k) m[row][k] -= f * m[col][k];
      v[row] -= f * v[col];
    }
  }
  for (std::size_t col = kParams; col-- > 0;) {
    double sum = v[col];
    for (std::size_t k = col + 1; k < kParams; ++k) sum -= m[col][k] * d[k];
    d[col] = sum / m[col][col];
  }
  return true;
}

TParams Bounded(TParams x, const TModel& m) {
  x[0] = std::max(x[0], m.floor + 1e-9);
  x[1] = std::max(x[1], 0.0);
  x[3] = std::clamp(x[3], kLeastSlope, kMostSlope);
  if (m.reverse) x[4] = std::max(x[4], 1 + 1e-9);
  return x;
}

struct TShapeFit {
  TParams x{};
  double cost = 0;
};

// Levenberg-Marquardt's descent from x, over the parameters the model frees.
std::optional<TShapeFit> Descend(const std::vector<TChargingBin>& bins, std::size_t first, TParams x,
                                 const TModel& model) {
  TState st = Evaluate(bins, first, x, model);
  double damping = 1e-3;
  for (int step = 0; step < kMostSteps && damping < 1e9; ++step) {
    TMatrix m = st.normal;
    TParams down{}, d{};
    for (std::size_t i = 0; i < kParams; ++i) {
      m[i][i] *= 1 + damping;
      down[i] = -st.gradient[i];
      if (model.free[i]) continue;
      for (std::size_t j = 0; j < kParams; ++j) m[i][j] = m[j][i] = 0;
      m[i][i] = 1;
      down[i] = 0;
    }
    if (!Solve(m, down, d)) return std::nullopt;
    TParams next = x;
    for (std::size_t i = 0; i < kParams; ++i) next[i] += d[i];
    next = Bounded(next, model);
    const TState trial = Evaluate(bins, first, next, model);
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
// r, gives it as the slope of the drive (less r) against S.
double StartingCharging(const std::vector<TChargingBin>& bins, std::size_t first, double quarterPotential,
                        const TParams& x, const TModel& m) {
  const double midway = (quarterPotential + bins.back().e) / 2;
  TParams lessR = x;
  lessR[0] = 0;
  double n = 0, ss = 0, sd = 0, sss = 0, ssd = 0;
  for (std::size_t b = first; b < bins.size(); ++b) {
    if (bins[b].e < midway) continue;
    const double d = Drive(bins[b], lessR, m).u;
    n += 1;
    ss += bins[b].s;
    sd += d;
    sss += bins[b].s * bins[b].s;
    ssd += bins[b].s * d;
  }
  const double det = n * sss - ss * ss;
  const double c = det > 0 ? (n * ssd - ss * sd) / det : 0;
  if (c > 0) return c;
  return kLeastCharging * x[0] / std::max(std::fabs(bins.back().s), 1e-9);
}

// The point of the reversal: the last at or before it.
std::size_t ReversalPoint(const TCurve& c, double reversal) {
  const auto after = std::upper_bound(c.t.begin(), c.t.end(), reversal);
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, after - c.t.begin() - 1));
}

// Where the descents start: r and k from the guess of tau. After a reversal
// r is the forward step's Sand root, which the reversible wave gives from
// the potential at the reversal, where the product stood at t1^1/2.
TParams Start(const TCurve& c, double tauGuess, double quarterPotential, const TChargingJob& job) {
  TParams x{std::sqrt(job.origin + tauGuess), 0, quarterPotential, kReversibleSlope, 0};
  if (!job.reverse) return x;
  const double atReversal = c.y[ReversalPoint(c, job.origin)];
  const double above = std::min((atReversal - quarterPotential) / kReversibleSlope, std::log(kMostForwardRoot));
  x[0] = std::sqrt(job.origin) * std::min(1 + std::exp(above), kMostForwardRoot);
  x[4] = std::sqrt((job.origin + tauGuess) / tauGuess);
  return x;
}

TModel ModelOf(const TChargingJob& job) {
  TModel model;
  model.reverse = job.reverse;
  model.reversal = job.origin;
  model.ratio = job.reverse ? job.currentRatio : 1;
  model.floor = job.reverse ? 0 : std::sqrt(job.origin);
  model.free[4] = job.reverse;
  return model;
}

// The job's tau: after a reversal where (t1 + tau)^1/2 = k tau^1/2, else
// Sand's for r less what the transitions before it took.
double TauOf(const TParams& x, const TChargingJob& job) {
  if (job.reverse) return job.origin / (x[4] * x[4] - 1);
  return x[0] * x[0] - job.origin;
}

}  // namespace

std::optional<TChargedWave> FitWithCharging(const TCurve& c, std::size_t end, double fitFrom, double tauGuess,
                                            const TChargingJob& job) {
  if (!(tauGuess > 0) || !(job.origin >= 0) || c.t.size() < 2) return std::nullopt;
  std::optional<std::size_t> corner;
  if (job.reverse) corner = ReversalPoint(c, job.origin);
  const std::vector<TChargingBin> bins = ChargingBins(c, end, corner);
  const auto first = static_cast<std::size_t>(
      std::find_if(bins.begin(), bins.end(), [&](const TChargingBin& b) { return b.t >= fitFrom; }) - bins.begin());
  if (bins.size() < first + kFewestChargingBins) return std::nullopt;
  // E(tau/4): half the couple used up at the surface.
  const auto quarter =
      std::find_if(bins.begin(), bins.end(), [&](const TChargingBin& b) { return b.t >= job.origin + tauGuess / 4; });
  const double half = quarter == bins.end() ? bins.back().e : quarter->e;
  const TParams start = Start(c, tauGuess, half, job);
  TModel model = ModelOf(job);
  std::optional<TShapeFit> best;
  for (const WaveShape shape : {WaveShape::Reversible, WaveShape::Irreversible}) {
    model.shape = shape;
    // After a reversal the wave of slow electron transfer is the product's
    // alone: r only scales it, as a does.
    model.free[0] = !(job.reverse && shape == WaveShape::Irreversible);
    TParams x = start;
    x[3] = shape == WaveShape::Reversible ? kReversibleSlope : kIrreversibleSlope;
    if (shape == WaveShape::Irreversible) x[2] = half - x[3] * std::numbers::ln2;
    x[1] = StartingCharging(bins, first, half, x, model);
    const std::optional<TShapeFit> fit = Descend(bins, first, x, model);
    if (fit && (!best || fit->cost < best->cost)) best = fit;
  }
  if (!best) return std::nullopt;
  TChargedWave wave;
  wave.tau = TauOf(best->x, job);
  wave.charging = best->x[1];
  if (!(wave.tau > 0) || !std::isfinite(wave.tau)) return std::nullopt;
  return wave;
}

}  // namespace galvo
