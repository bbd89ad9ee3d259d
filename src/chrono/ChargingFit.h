#pragma once
// The wave and its rise with the charge of the double layer taken out.
//
// The current that charges the double layer, Cdl dE/dt, is not spent on the
// couple, so the surface has seen less than the whole current. By the
// semi-integral of that charging current,
//   u(t) = t^1/2 - c S(t),   S(t) = pi^-1/2 \int_0^t E'(s) (t - s)^-1/2 ds,
//   c = Cdl pi^1/2 / 2 i,
// takes the place of t^1/2 in the wave (exactly, for a couple in linear
// diffusion): the share of the couple used up at the surface is u / tau^1/2,
// with tau Sand's. Once the couple is used up at the surface the double layer
// takes the current and u stays at tau^1/2, so every point of a rise the
// double layer spreads tells tau, where a fit of the wave alone has to reach
// it from far before it. The wave and the rise up to its steepest point are
// fitted together, c a parameter as the wave's own:
//   reversible             E = a + s ln(u / (tau^1/2 - u))
//   slow electron transfer E = a - s ln((1 - u / tau^1/2) / f),
// f = 1 - 2 c pi^-1/2 E' the share of the current the couple takes. Each
// point's residual is its potential less the one the model gives it after
// the points before it (which fix S but for the point's own stretch), so the
// noise of a point is not also taken as the model's: the wave's points count
// as their misfit to the wave, the rise's as their misfit to the charging
// that u at tau^1/2 leaves.
//
// The same holds for the transitions after a step's first, with S over all
// the step before them:
//  - a second process: the couple before it stays used up at the surface,
//    its share of u at r0 = (tau before)^1/2, so the second couple's wave
//    runs from u = r0 to u = r, and its tau from the transition before is
//    r^2 - r0^2 (successive processes in Sand's sum);
//  - the reverse transition after a reversal at t1: what is left of the
//    product at the surface is (t1 + t)^1/2 - k t^1/2 - c S (t from the
//    reversal, S over both steps). The layer the forward step charged gives
//    its charge back to the reverse current, which is why the transition
//    comes late where the charge is left in. In the potential turned as the
//    reverse step's (S changes sign) and with u = r - what is left, the wave
//    has the form above, the reversible's r the forward step's Sand root;
//    the transition lies where (t1 + tau)^1/2 = k tau^1/2, t1/3 for a stable
//    product (k = 2 at equal currents), the layer's charge taken out.

#include <cstddef>
#include <optional>

#include "chrono/StepCurve.h"

namespace galvo {

struct TChargedWave {
  double tau = 0;       // s from what the job counts it from: the double layer's charge taken out
  double charging = 0;  // c, s^1/2 / V (in the units of the forward current, after a reversal)
};

// Which transition of its step the fit is after.
struct TChargingJob {
  // s in the curve's times: what tau counts from. 0 for a step's first
  // transition; the sum of the taus before it for a later one; the reversal
  // for the reverse transition.
  double origin = 0;
  bool reverse = false;     // the transition after a reversal of the current at `origin`
  double currentRatio = 1;  // after a reversal: the forward current over the reverse one, in size
};

// The fit over the points [1, end) of a curve whose first point is the
// potential before the step at time 0 (before the forward step, for a
// reverse transition, and turned as the reverse step), from time `fitFrom`
// on; `tauGuess` (counted as the result) starts the search. None when it
// does not converge to a wave.
std::optional<TChargedWave> FitWithCharging(const TCurve& c, std::size_t end, double fitFrom, double tauGuess,
                                            const TChargingJob& job = {});

}  // namespace galvo
