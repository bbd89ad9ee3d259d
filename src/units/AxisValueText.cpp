#include "units/AxisValueText.h"

#include "core/Rounding.h"
#include "units/AxisScale.h"

namespace galvo {

std::string AxisValueText(Extended value, const TAxisScale& scale) {
  // A scale that never parsed has no unit to divide by; the value stays in
  // base units rather than becoming no number at all.
  const Extended multiplier = scale.unitMultiplier.Value();
  return FormatFixed(multiplier != 0 ? value / multiplier : value, scale.decimals) + " " + scale.unitName;
}

}  // namespace galvo
