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

#include <cstddef>
#include <optional>

#include "chrono/StepCurve.h"

namespace galvo {

struct TChargedWave {
  double tau = 0;       // s, Sand's: the double layer's charge taken out
  double charging = 0;  // c, s^1/2 / V
};

// The fit over the points [1, end) of a curve whose first point is the
// potential before the step at time 0, from time `fitFrom` on; `tauGuess`
// starts the search. None when it does not converge to a wave.
std::optional<TChargedWave> FitWithCharging(const TCurve& c, std::size_t end, double fitFrom, double tauGuess);

}  // namespace galvo
