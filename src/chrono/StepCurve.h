#pragma once
// A step's points as the transition analysis reads them: turned so that the
// transition rises, and with single spikes left out.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "chrono/Transition.h"
#include "data/DataPoint.h"

namespace galvo {

struct TCurve {
  std::vector<double> t;  // s
  std::vector<double> y;  // V, times the direction of the transition
};

// The points [first, end) with their potentials times `sign`; none when the
// times do not increase from point to point. A point that lies far off the
// median of its four neighbours, beyond anything the curve's noise makes,
// takes that median: one bad reading must not move the transition.
std::optional<TCurve> StepCurve(std::span<const TDataPoint> points, std::size_t first, std::size_t end, double sign);

// The sign of the step's current, or for a step without one the way its
// last point lies from its first: +1 the transition rises, -1 it falls.
double StepDirection(std::span<const TDataPoint> points, const TCurrentStep& step);

// The step's points turned by `sign`, the point before them first (the
// potential the step started from: its time is the step's start); none
// when their times do not increase.
std::optional<TCurve> CurveOfStep(std::span<const TDataPoint> points, const TCurrentStep& step, double sign);

// The points of a curve from `from` on, their times counted from `origin`
// (at or before `from`).
TCurve CurveFrom(const TCurve& curve, double from, double origin);

// The index of the first point of CurveFrom(curve, from, ...) in `curve`.
std::size_t FirstPointAtOrAfter(const TCurve& curve, double from);

// The potential at time t, interpolated between the points (held at the ends).
double PotentialAt(const TCurve& curve, double t);

}  // namespace galvo
