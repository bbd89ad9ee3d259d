#pragma once
// The least-squares fit of a chronopotentiometric wave with its transition
// time as the one non-linear parameter:
//   E(t) = a + p ln t + q ln v(t, tau),
// where v is what is left of the species the current uses up at the surface
// (it vanishes at tau). After a current step from rest v = tau^1/2 - t^1/2;
// after a reversal at t1, with t counted from the reversal,
//   v = (t1 + t)^1/2 - ((t1 + tau) / tau)^1/2 t^1/2,
// which vanishes at tau and gives tau = t1/3 for a stable product. Free p and
// q take a reversible wave, one of slow electron transfer and what lies
// between.
//
// Long stretches are fitted on averages of neighbouring points (bins far
// narrower than the wave's curvature): the result is the same to well
// within the noise, at a small fraction of the cost of a fit over every point.

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace galvo {

struct TWaveFit {
  double rss = std::numeric_limits<double>::infinity();  // weighted residual sum of squares, V2 x points
  double a = 0, p = 0, q = 0;
};

// The wave's shape: free p and q, or the shape of one limit (one parameter
// less, so noise moves tau less): reversible (p = -q/2) or slow electron
// transfer (p = 0).
enum class WaveShape { Free, Reversible, Irreversible };

class TWaveFitter {
 public:
  // The stretch's times (all positive, increasing) and potentials; `reversalAfter`
  // is t1 for a wave after a reversal, none for a wave after a step from rest.
  TWaveFitter(std::span<const double> t, std::span<const double> y, std::optional<double> reversalAfter);

  TWaveFit Fit(double tau, WaveShape shape = WaveShape::Free) const;
  // The potential of a fit at time t (before tau).
  double Potential(const TWaveFit& fit, double tau, double t) const;

 private:
  double Vanishing(double tau, double rootT, double rootT1PlusT) const;

  std::vector<double> t_, rootT_, rootT1PlusT_, logT_, y_, weight_;
  std::optional<double> t1_;
  double meanLogT_ = 0, meanY_ = 0, weightSum_ = 0;
};

// The tau of least residual in [lo, hi], an end when the residual falls
// towards it: the points bracket tau, the fit places it.
double BestTauWithin(const TWaveFitter& fitter, double lo, double hi, WaveShape shape);

}  // namespace galvo
