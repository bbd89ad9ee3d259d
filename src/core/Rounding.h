#pragma once
// The two rounding rules of the program.

#include <cstdint>
#include <string>

#include "core/Real48.h"

namespace galvo {

// A real that becomes a pixel coordinate or an index: nearest integer,
// halves to the even neighbour. Values beyond the int64 range saturate.
std::int64_t RoundHalfEven(Extended x);

// Fixed-point text with exactly `decimals` decimals (no point when 0),
// rounded half away from zero on the exact binary value of x, '.' as the
// decimal point whatever the C locale says. A negative value keeps its "-"
// even when it rounds to zero ("-0.000"). No filling spaces.
std::string FormatFixed(Extended x, int decimals);

}  // namespace galvo
