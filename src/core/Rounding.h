#pragma once
// The two rounding rules of the program.

#include <cstddef>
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

// The longest text WriteFixed writes: sign, 20 digits, point, 19 decimals.
inline constexpr std::size_t kFixedTextMax = 48;

// FormatFixed's text written at `at` (room for kFixedTextMax characters),
// for the texts of ordinary sizes: at most 19 decimals and |x| x 10^decimals
// below 2^64, so at most 20 digits. Returns the end, or nullptr (and nothing
// written) for any other value, which FormatFixed still writes. Long columns of numbers are written
// this way without a string per number.
char* WriteFixed(char* at, Extended x, int decimals);
// The same for a stored value as it is, read from its bytes.
char* WriteFixed(char* at, const Real48& value, int decimals);

}  // namespace galvo
