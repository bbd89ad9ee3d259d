#pragma once
// A step's curve in bins of neighbouring points with the semi-integral of
// its slope at each,
//   S(t) = pi^-1/2 \int_0^t E'(s) (t - s)^-1/2 ds,
// which, times Cdl, is the semi-integral of the current that charged the
// double layer (ChargingFit.h). S is taken by product integration of a
// potential straight between the bins, from the point before the step at
// time 0: the bins are far narrower than the wave's curvature, and their
// number bounds the cost, which grows with its square. Where the current
// reverses, the potential turns at the reversal's point: that point is a bin
// of its own, so that no straight piece cuts the corner.

#include <cstddef>
#include <optional>
#include <vector>

#include "chrono/StepCurve.h"

namespace galvo {

struct TChargingBin {
  double t = 0, e = 0;  // the bin's mean time (s) and potential (V)
  double w = 0;         // its points
  double rootT = 0;     // s^1/2
  double s = 0;         // S at the bin, V s^-1/2
  double before = 0;    // S less the share of the stretch from the bin before
  double kappa = 0;     // that share per volt of the bin's potential, s^-1/2
  double previous = 0;  // the potential of the bin before (or the step's start), V
  double slope = 0;     // E' about the bin, V/s
};

// The points [1, end) of a curve whose first point is the potential before
// the step, at time 0; `corner` the point of a reversal among them.
std::vector<TChargingBin> ChargingBins(const TCurve& c, std::size_t end, std::optional<std::size_t> corner = {});

}  // namespace galvo
