#pragma once
// What a run leaves behind for the pace check and the read-outs.

#include <cstdint>
#include <optional>

#include "core/Real48.h"

namespace galvo {

struct TRunValues {
  std::uint8_t timerNumber = 0;  // the timer of the last claim; 0 = none
  // The timer reading when the last run ended; empty before the first run
  // and after a run stopped before it could record one.
  std::optional<Real48> lastElapsedTime;
  Real48 lastPotential;  // volts, of the last stored point
};

}  // namespace galvo
