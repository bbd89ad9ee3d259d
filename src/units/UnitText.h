#pragma once
// The steps shared by every reader of a value text with a unit: spaces out,
// find the unit suffix, take it out, read the number that is left.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/Real48.h"
#include "units/UnitTable.h"

namespace galvo {

// Value texts come from 21-byte record fields and 21-character edit fields;
// anything longer is cut to this many characters before it is read.
inline constexpr std::size_t kValueTextInputLength = 21;

// The input cut to kValueTextInputLength characters, every space removed.
std::string PrepareValueText(std::string_view text);

// The entry whose suffix occurs in the text, searching from the last entry
// down to entry 0; none when no suffix occurs.
std::optional<std::size_t> FindUnit(const TUnitTable& table, std::string_view text);

// The text with the first occurrence of suffix taken out.
std::string RemoveFirst(std::string_view text, std::string_view suffix);

struct TUnitNumber {
  Extended typed = 0;  // the number as written, before rounding
  Real48 value;        // rounded to Real48 at once
};

// An optional sign, digits with an optional point (a point alone is 0), an
// optional exponent above -4999 and below 4999, nothing else. A number a
// Real48 cannot hold (magnitude 2^127 or more after rounding) is refused.
std::optional<TUnitNumber> ReadUnitNumber(std::string_view text);

struct TValueWithUnit {
  TUnitNumber number;
  std::size_t unit = 0;  // the table entry found
};

// A prepared text that must carry a unit: suffix found, taken out, the rest a number.
std::optional<TValueWithUnit> ReadValueWithUnit(std::string_view prepared, const TUnitTable& table);

// number x multiplier, rounded to Real48; none when the product is too large.
std::optional<Real48> ToBaseUnits(const Real48& number, const Real48& multiplier);

}  // namespace galvo
