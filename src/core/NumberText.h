#pragma once
// Reading numbers typed by the user. Never locale dependent: the decimal
// point is always '.'.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Real48.h"

namespace galvo {

// Optional leading spaces, an optional sign, then decimal digits or '$'
// followed by hexadecimal digits, and nothing after. A number outside the
// 32-bit signed range is no number (a hexadecimal one too: "$FFFFFFFF" is
// refused, "-$80000000" is the smallest number).
std::optional<std::int32_t> ParseInteger(std::string_view text);

// What a decimal number text may look like.
struct DecimalSyntax {
  bool leadingSpaces = true;  // spaces (code 32) may precede the number
  bool lonePoint = false;     // a point without any digit reads as 0
  // When not 0, the typed exponent e must satisfy -bound < e < bound.
  std::int32_t exponentBound = 0;
};

// Optional leading spaces, an optional sign, digits with an optional '.',
// optionally 'E' or 'e' with an optional sign and digits, and nothing after.
// The value is the nearest Extended to the decimal number; a number too large
// for Extended is no number, one too small for it reads as 0.
std::optional<Extended> ParseDecimal(std::string_view text);
std::optional<Extended> ParseDecimal(std::string_view text, const DecimalSyntax& syntax);

// The text with every ',' made a '.': a number typed with a decimal comma,
// as a desktop in many locales writes it, reads with it when the comma was
// its only fault (the dialogs then say "use a decimal point").
std::string CommasAsPoints(std::string_view text);

}  // namespace galvo
