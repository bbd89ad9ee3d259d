#pragma once
// A value in an axis unit, as the status fields show it: in the unit of the
// axis's maximum text, with the axis's display decimals, rounded half away
// from zero, then one blank and the unit name ("12.35 s", "-250.0 mV").

#include <string>

#include "core/Real48.h"

namespace galvo {

struct TAxisScale;

// `value` in base units (seconds, volts).
std::string AxisValueText(Extended value, const TAxisScale& scale);

}  // namespace galvo
