#pragma once
// Tables of unit suffixes with their multipliers into base units.
// Searched from the last entry down to entry 0, so a longer suffix is found
// before a shorter one it contains.

#include <span>
#include <string_view>

#include "core/Real48.h"

namespace galvo {

struct TUnitEntry {
  std::string_view suffix;  // case-sensitive, at most 4 characters
  Real48 multiplier;        // into base units
};

struct TUnitTable {
  std::span<const TUnitEntry> entries;  // entry 0 is the base unit
};

const TUnitTable& TimeUnits();        // s min h ms us ns ps
const TUnitTable& PotentialUnits();   // V mV uV kV
const TUnitTable& CurrentUnits();     // A mA uA nA pA
const TUnitTable& ResistanceUnits();  // ohm k kohm M Mohm G Gohm

}  // namespace galvo
