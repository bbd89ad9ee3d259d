#include "drivers/sim/ElectrochemicalCell.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace galvo {
namespace {

constexpr double kFaraday = 96485.332;    // C mol-1
constexpr double kGas = 8.314462618;      // J mol-1 K-1
constexpr double kShortestStep = 1e-5;    // s, right after a change of current
constexpr double kLongestStep = 0.02;     // s, while current flows
constexpr double kLongestOpenStep = 1.0;  // s, at open circuit (the cell only relaxes)
// A step that moves the potential less than kCalm lets the next one be twice
// as long, one that moves it more than kBusy halves it.
constexpr double kCalm = 0.5e-3;             // V
constexpr double kBusy = 2e-3;               // V
constexpr double kHorizon = 3600.0;          // s the bulk stays untouched
constexpr double kBackgroundDensity = 1e-6;  // A cm-2 at the background potentials
constexpr double kBackgroundAlpha = 0.5;
constexpr double kMostExponent = 250.0;  // exp() stays finite, and its square too

double ClampedExp(double x) { return std::exp(std::clamp(x, -kMostExponent, kMostExponent)); }

}  // namespace

ElectrochemicalCell::ElectrochemicalCell(const CellParameters& parameters, double startSeconds)
    : p_(parameters),
      f_(kFaraday / (kGas * parameters.temperature)),
      // The fresh cell is at equilibrium at its rest potential: O is present
      // only as the trace that the Nernst equation demands there.
      bulkReduced_(parameters.concentration / (1.0 + ClampedExp(f_ * (parameters.rest - parameters.e0)))),
      layer_(parameters.diffusion, kShortestStep, kHorizon),
      tNow_(startSeconds),
      tNext_(startSeconds) {
  now_.potential = p_.rest;
  now_.reduced.assign(layer_.nodes(), bulkReduced_);
  next_.reduced.assign(layer_.nodes(), bulkReduced_);
  Restart();
}

void ElectrochemicalCell::SetCurrent(double seconds, double amperes) {
  if (amperes == amperes_) return;
  CatchUp(seconds);
  if (seconds > tNow_) {
    // Finish the interval up to the change with the old current.
    Step(now_, seconds - tNow_, next_);
    std::swap(now_, next_);
    tNow_ = seconds;
  }
  amperes_ = amperes;
  Restart();
}

double ElectrochemicalCell::Voltage(double seconds) {
  CatchUp(seconds);
  const double share = std::clamp((seconds - tNow_) / (tNext_ - tNow_), 0.0, 1.0);
  const double e = now_.potential + share * (next_.potential - now_.potential);
  return std::clamp(e + amperes_ * p_.ru, -p_.compliance, p_.compliance);
}

void ElectrochemicalCell::Restart() {
  dt_ = kShortestStep;
  Step(now_, dt_, next_);
  tNext_ = tNow_ + dt_;
}

void ElectrochemicalCell::CatchUp(double seconds) {
  const double longest = amperes_ != 0.0 ? kLongestStep : kLongestOpenStep;
  while (seconds >= tNext_) {
    const double moved = std::fabs(next_.potential - now_.potential);
    std::swap(now_, next_);
    tNow_ = tNext_;
    if (moved < kCalm)
      dt_ = std::min(2.0 * dt_, longest);
    else if (moved > kBusy)
      dt_ = std::max(0.5 * dt_, kShortestStep);
    Step(now_, dt_, next_);
    tNext_ = tNow_ + dt_;
  }
}

void ElectrochemicalCell::Step(const State& from, double dt, State& to) {
  layer_.Prepare(dt);
  layer_.StepWithoutFlux(from.reduced, bulkReduced_, to.reduced);
  const double freeSurface = to.reduced[0];
  const double fall = layer_.SurfaceFallPerFlux();
  to.potential = SolvePotential(from.potential, dt, freeSurface, fall);
  layer_.ApplyFlux(Flux(to.potential, freeSurface, fall, nullptr), to.reduced);
}

// Oxidation flux of R (mol cm-2 s-1) at potential e, with the surface
// concentration that this flux itself leaves behind in the step.
double ElectrochemicalCell::Flux(double e, double freeSurface, double fallPerFlux, double* slope) const {
  const double x = f_ * (e - p_.e0);
  const double ea = ClampedExp((1.0 - p_.alpha) * x);
  const double ec = ClampedExp(-p_.alpha * x);
  const double oxidised = p_.concentration - freeSurface;
  const double top = freeSurface * ea - oxidised * ec;
  const double bottom = 1.0 + p_.k0 * fallPerFlux * (ea + ec);
  if (slope) {
    const double topSlope = freeSurface * (1.0 - p_.alpha) * ea + oxidised * p_.alpha * ec;
    const double bottomSlope = p_.k0 * fallPerFlux * ((1.0 - p_.alpha) * ea - p_.alpha * ec);
    *slope = f_ * p_.k0 * (topSlope * bottom - top * bottomSlope) / (bottom * bottom);
  }
  return p_.k0 * top / bottom;
}

double ElectrochemicalCell::Balance(double e, double previous, double dt, double freeSurface, double fallPerFlux,
                                    double* slope) const {
  const double charging = p_.cdl * p_.area / dt;
  double fluxSlope = 0.0;
  double net =
      charging * (e - previous) + kFaraday * p_.area * Flux(e, freeSurface, fallPerFlux, &fluxSlope) - amperes_;
  double netSlope = charging + kFaraday * p_.area * fluxSlope;
  if (p_.background) {
    const double b = kBackgroundAlpha * f_;
    const double ox = ClampedExp(b * (e - p_.backgroundOxidation));
    const double red = ClampedExp(-b * (e - p_.backgroundReduction));
    net += kBackgroundDensity * p_.area * (ox - red);
    netSlope += kBackgroundDensity * p_.area * b * (ox + red);
  }
  if (slope) *slope = netSlope;
  return net;
}

// The balance rises with the potential, so its root is unique. Newton steps,
// kept inside a shrinking bracket; when the root lies beyond the compliance
// limit the bracket closes on that limit, which is then the answer.
double ElectrochemicalCell::SolvePotential(double previous, double dt, double freeSurface, double fallPerFlux) const {
  double lo = -p_.compliance - amperes_ * p_.ru;
  double hi = p_.compliance - amperes_ * p_.ru;
  double e = std::clamp(previous, lo, hi);
  for (int i = 0; i < 100; ++i) {
    double slope = 0.0;
    const double g = Balance(e, previous, dt, freeSurface, fallPerFlux, &slope);
    const double step = g / slope;
    if (std::fabs(step) < 1e-12) return e - step;
    (g > 0.0 ? hi : lo) = e;
    e -= step;
    if (!(e > lo && e < hi)) e = 0.5 * (lo + hi);
    if (hi - lo < 1e-12) break;
  }
  return e;
}

}  // namespace galvo
