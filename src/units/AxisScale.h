#pragma once
// What the axis parser derives from a minimum and a maximum text. Never stored.

#include <cstdint>
#include <string>

#include "core/Real48.h"

namespace galvo {

struct TAxisScale {
  Real48 minimum;             // base units
  Real48 maximum;             // base units
  Real48 largestMagnitude;    // max(|minimum|, |maximum|)
  std::uint8_t decimals = 0;  // 0..4, decimals used to write values of this axis
  Real48 unitMultiplier;      // of the maximum text's unit
  std::string unitName;       // that unit's suffix, at most 10 characters
};

}  // namespace galvo
