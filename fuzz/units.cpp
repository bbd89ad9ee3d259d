// The parsers of values with units: the four texts the user types (axis
// minimum and maximum, current, resistance), and the axis texts written
// back from what they gave.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "units/ValueParsing.h"

using namespace galvo;
using galvo::fuzz::Require;

namespace {

void CheckScale(const TAxisScale& s, std::optional<TAxisScale> (*parse)(std::string_view, std::string_view)) {
  Require(s.minimum.Value() != s.maximum.Value(), "an axis has two ends");
  Require(s.largestMagnitude.Value() == std::max(std::fabs(s.minimum.Value()), std::fabs(s.maximum.Value())),
          "the largest magnitude is that of an end");
  Require(s.decimals <= 4, "at most 4 decimals");
  Require(!s.unitName.empty() && s.unitName.size() <= 10, "a unit of at most 10 characters");
  Require(s.unitMultiplier.Value() > 0, "a unit multiplies by a positive number");
  const TAxisRangeTexts texts = FormatAxisRange(s.minimum.Value(), s.maximum.Value(), s);
  Require(texts.maxText.ends_with(" " + s.unitName), "the maximum text carries the unit");
  parse(texts.minText, texts.maxText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [first, second] = galvo::fuzz::SplitAt(galvo::fuzz::Text(data, size), '\n');
  if (const auto a = ParseCurrent(first))
    Require(std::isfinite(static_cast<double>(a->Value())), "a current is a number");
  if (const auto r = ParseResistance(first)) Require(r->Value() >= 0, "a resistance is not negative");
  if (const auto s = ParseTimeRange(first, second)) CheckScale(*s, ParseTimeRange);
  if (const auto s = ParsePotentialRange(first, second)) CheckScale(*s, ParsePotentialRange);
  return 0;
}
