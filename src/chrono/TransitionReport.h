#pragma once
// The texts of a transition for the user: the lines of the box.

#include <optional>
#include <span>
#include <string>

#include "chrono/CellConstants.h"
#include "chrono/Transition.h"

namespace galvo {

// "17.16 s": four significant digits.
std::string TransitionTimeText(Extended tau);
// "2.485e-05": four significant digits, the exponent as C writes it.
std::string ScientificText(Extended x);

// One line each: the transition time, E(tau/4), i tau^1/2 with the record's
// current (its magnitude: a reduction counts as an oxidation does), the
// concentration by Sand's equation when the cell constants are known, the
// method; then the fit's residual with the tangents' tau, and the ohmic drop
// with E(tau/4) corrected for it where the step's jump gave one. Each later
// transition follows in a paragraph of its own, counted from the one before,
// its concentration that of the species it used up (Sand's equation for
// successive processes: the roots of the summed taus).
std::string TransitionReport(std::span<const TTransition> transitions, Extended amperes,
                             const std::optional<TCellConstants>& cell);

// "No transition found: the curve is flat"
std::string NoTransitionReport(NoTransition reason);

}  // namespace galvo
