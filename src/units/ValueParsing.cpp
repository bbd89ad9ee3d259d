/*
 * Turns typed texts into Real48 values in base units, either the two ends of an axis or one value.
 * The public functions only pick the unit table and, for single values, whether negatives pass. A
 * text is prepared, split into number and unit, then multiplied; a failure at any step returns an
 * empty optional.
 */
#include "units/ValueParsing.h"

#include <algorithm>
#include <cmath>

#include "units/UnitText.h"

namespace galvo {
namespace {

// Decimals for writing an axis, from the larger magnitude of the typed numbers.
std::uint8_t AxisDecimals(Extended m) {
  // The bounds are strict: 999 gets one decimal, 1000 none.
  if (m < 1) return 4;
  if (m < 10) return 3;
  if (m < 100) return 2;
  if (m < 1000) return 1;
  return 0;
}

std::optional<TAxisScale> ParseAxisRange(std::string_view minText, std::string_view maxText, const TUnitTable& table) {
  const std::string minPrepared = PrepareValueText(minText);
  const std::string maxPrepared = PrepareValueText(maxText);

  // A minimum without a unit takes the unit of the maximum.
  std::optional<TUnitNumber> a = ReadUnitNumber(minPrepared);
  std::optional<std::size_t> minUnit;
  // A bare number is tried first because ReadValueWithUnit refuses a text without a suffix.
  if (!a) {
    const std::optional<TValueWithUnit> withUnit = ReadValueWithUnit(minPrepared, table);
    if (!withUnit) return std::nullopt;
    a = withUnit->number;
    minUnit = withUnit->unit;
  }
  const std::optional<TValueWithUnit> b = ReadValueWithUnit(maxPrepared, table);
  if (!b) return std::nullopt;
  const TUnitEntry& u = table.entries[b->unit];

  const std::optional<Real48> minimum =
      ToBaseUnits(a->value, minUnit ? table.entries[*minUnit].multiplier : u.multiplier);
  const std::optional<Real48> maximum = ToBaseUnits(b->number.value, u.multiplier);
  if (!minimum || !maximum) return std::nullopt;
  // Compared after conversion, since the two ends may carry different units. Only equal ends are
  // refused; a minimum above the maximum passes.
  if (minimum->Value() == maximum->Value()) return std::nullopt;

  TAxisScale scale;
  scale.minimum = *minimum;
  scale.maximum = *maximum;
  // Exact: the magnitude of a Real48 is a Real48.
  scale.largestMagnitude = *Real48::FromValue(std::max(std::fabs(minimum->Value()), std::fabs(maximum->Value())));
  // Uses the numbers before the multiplier: "0" and "100 s" give 100, so one decimal.
  scale.decimals = AxisDecimals(std::max(std::fabs(a->value.Value()), std::fabs(b->number.value.Value())));
  scale.unitMultiplier = u.multiplier;
  scale.unitName = std::string(u.suffix);
  return scale;
}

// A value that must carry a unit, in base units.
std::optional<Real48> ParseValueWithUnit(std::string_view text, const TUnitTable& table, bool allowNegative) {
  // The view into the temporary string ends with this statement; the result keeps only numbers and
  // an index.
  const std::optional<TValueWithUnit> v = ReadValueWithUnit(PrepareValueText(text), table);
  if (!v) return std::nullopt;
  // Tests the number before rounding; "-0" is not below zero and passes.
  if (!allowNegative && v->number.typed < 0) return std::nullopt;
  return ToBaseUnits(v->number.value, table.entries[v->unit].multiplier);
}

}  // namespace

std::optional<TAxisScale> ParseTimeRange(std::string_view minText, std::string_view maxText) {
  return ParseAxisRange(minText, maxText, TimeUnits());
}

std::optional<TAxisScale> ParsePotentialRange(std::string_view minText, std::string_view maxText) {
  return ParseAxisRange(minText, maxText, PotentialUnits());
}

std::optional<Real48> ParseCurrent(std::string_view text) {
  return ParseValueWithUnit(text, CurrentUnits(), /*allowNegative=*/true);
}

std::optional<Real48> ParseResistance(std::string_view text) {
  return ParseValueWithUnit(text, ResistanceUnits(), /*allowNegative=*/false);
}

}  // namespace galvo
