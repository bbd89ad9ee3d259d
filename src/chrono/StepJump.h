#pragma once
// The instantaneous jump of the potential where the current steps: the
// uncompensated resistance's i R changes at once, the double layer only as
// it is charged, so the jump is R times the change of the current.

#include <optional>

#include "chrono/StepCurve.h"
#include "chrono/Transition.h"

namespace galvo {

// The jump from the curve's first point (the potential before the step) to
// the line through the next few points taken back to its time; none when the
// curve is too short to tell.
std::optional<double> StepJump(const TCurve& curve);

// The step's i R in volts (the sign of its current) from the jump of its
// curve (turned by `sign`): R times the change of the current. None where
// the current did not change.
std::optional<double> OhmicDrop(const TCurve& curve, const TCurrentStep& step, double sign);

}  // namespace galvo
