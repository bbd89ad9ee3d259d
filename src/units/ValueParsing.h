#pragma once
// Reading texts such as "100 s", "-500 mV" or "1 uA" into base units, and
// writing axis texts back. Pure functions: on failure nothing is written.

#include <optional>
#include <string>
#include <string_view>

#include "core/Real48.h"
#include "units/AxisScale.h"

namespace galvo {

std::optional<TAxisScale> ParseTimeRange(std::string_view minText, std::string_view maxText);
std::optional<TAxisScale> ParsePotentialRange(std::string_view minText, std::string_view maxText);
// Amperes; a negative current is accepted.
std::optional<Real48> ParseCurrent(std::string_view text);
// Ohms; the typed number must not be negative.
std::optional<Real48> ParseResistance(std::string_view text);

struct TAxisRangeTexts {
  std::string minText;  // the number alone
  std::string maxText;  // the number, one space, the unit name
};
// Writes minimum and maximum (base units) in the unit and decimals of the scale.
TAxisRangeTexts FormatAxisRange(Extended minimum, Extended maximum, const TAxisScale& scale);

}  // namespace galvo
