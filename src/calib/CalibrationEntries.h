#pragma once
// The numbers of the calibration dialogs as they stand in their edit fields:
// entries written with exactly six decimals, and typed numbers read back
// from the first characters of a field.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/Real48.h"

namespace galvo {

// The characters read back from an entry field (offset, gain, reference
// resistor) and from the real potential field.
inline constexpr std::size_t kEntryFieldChars = 19;
inline constexpr std::size_t kPotentialFieldChars = 20;

// Fixed-point text with exactly six decimals and no leading blanks:
// 1.0 is "1.000000", -0.0012 is "-0.001200".
std::string EntryText(const Real48& entry);

// At most `limit` characters of the text, leading blanks skipped, read as a
// decimal number (optional sign, point and exponent) and nothing else. No
// value when the text is not such a number as a whole.
std::optional<Extended> ReadFieldNumber(std::string_view text, std::size_t limit);

// A field read as a calibration entry: as ReadFieldNumber, rounded to the
// 6-byte real; a number beyond what an entry can hold is no entry.
std::optional<Real48> ReadEntry(std::string_view text, std::size_t limit = kEntryFieldChars);

}  // namespace galvo
