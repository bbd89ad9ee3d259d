#pragma once
// The reverse transition after a reversal of the current: the product of
// the forward step is used up again, at a time after the reversal that
// tells what became of it. Planar diffusion gives t1/3 for a product that
// stays as it is (t1 the forward step's length); a product that reacts
// away gives less. The double layer the forward step charged gives its
// charge back to the reverse current and delays the transition; its charge
// is taken out (ChargingFit.h), so the ratio tells the product alone.

#include <optional>
#include <span>

#include "chrono/Transition.h"

namespace galvo {

struct TReversal {
  TTransition reverse;       // counted from the reversal
  Extended forwardTime = 0;  // s, t1: the forward step's length
  Extended ratio = 0;        // the reverse tau over t1
};

struct TReversalSearch {
  std::optional<TReversal> found;
  NoTransition reason = NoTransition::TooFewPoints;
};

// `reverse` is the step right after `forward`, at a current of the other sign.
TReversalSearch FindReverseTransition(std::span<const TDataPoint> points, const TCurrentStep& forward,
                                      const TCurrentStep& reverse);

}  // namespace galvo
