#include "graph/FitAxes.h"

#include <algorithm>
#include <cmath>

#include "core/Rounding.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "shell/Shell.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

constexpr Extended kSingleValueSpread = 10;
constexpr std::size_t kAxisTextLength = 20;
// A unit reads well from a tenth of it up to ten thousand of it.
constexpr Extended kLeastInUnit = 0.1L;
constexpr Extended kMostInUnit = 10000;

// The round steps: 1, 2, 2.5 or 5 times a power of ten, from the least that
// is at least `rough` upwards.
Extended FirstRoundStep(Extended rough) {
  const Extended power = std::pow(10.0L, std::floor(std::log10(rough)));
  for (const Extended m : {1.0L, 2.0L, 2.5L, 5.0L})
    if (m * power >= rough * (1 - 1e-12L)) return m * power;
  return 10 * power;
}
Extended NextRoundStep(Extended step) {
  const Extended power = std::pow(10.0L, std::floor(std::log10(step) + 1e-12L));
  const Extended m = step / power;
  return (m < 1.5L ? 2 : m < 2.25L ? 2.5L : m < 3.75L ? 5 : 10) * power;
}

// Decimals that write every multiple of the step exactly (2.5 takes one).
int StepDecimals(Extended step) {
  int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9L)));
  const Extended scaled = step * std::pow(10.0L, decimals);
  if (std::fabs(scaled - std::round(scaled)) > 1e-6L * scaled) ++decimals;
  return decimals;
}

// "0.50" as "0.5", "0.00" as "0": what a user would type.
std::string Shortest(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

const TUnitEntry* UnitNamed(const TUnitTable& table, std::string_view name) {
  for (const TUnitEntry& e : table.entries)
    if (e.suffix == name) return &e;
  return nullptr;
}

const TUnitEntry& ChooseUnit(const TUnitTable& table, const TAxisScale& shown, Extended magnitude) {
  if (const TUnitEntry* unit = UnitNamed(table, shown.unitName)) {
    const Extended inUnit = magnitude / unit->multiplier.Value();
    if (magnitude == 0 || (inUnit >= kLeastInUnit && inUnit < kMostInUnit)) return *unit;
  }
  // The largest unit that leaves a whole part, else the smallest.
  const TUnitEntry* best = nullptr;
  const TUnitEntry* smallest = &table.entries.front();
  for (const TUnitEntry& e : table.entries) {
    const Extended m = e.multiplier.Value();
    if (m < smallest->multiplier.Value()) smallest = &e;
    if (m <= magnitude && (!best || m > best->multiplier.Value())) best = &e;
  }
  return best ? *best : *smallest;
}

}  // namespace

TFittedTexts FitAxisTexts(Extended low, Extended high, const TUnitTable& table, const TAxisScale& shown,
                          int partition) {
  const TUnitEntry& unit = ChooseUnit(table, shown, std::max(std::fabs(low), std::fabs(high)));
  const Extended multiplier = unit.multiplier.Value();
  Extended lo = low / multiplier, hi = high / multiplier;
  if (!(hi > lo)) {
    const Extended half = lo != 0 ? std::fabs(lo) / kSingleValueSpread : 1;
    lo -= half;
    hi += half;
  }
  // The bounds lie on the grid: `partition` steps of a round size from a
  // multiple of it, the least such step that still holds every point.
  const int steps = std::max(partition, 1);
  Extended step = FirstRoundStep((hi - lo) / steps);
  const auto firstOnGrid = [lo](Extended size) { return std::floor(lo / size + 1e-9L) * size; };
  Extended first = firstOnGrid(step);
  while (first + steps * step < hi - 1e-9L * step) {
    step = NextRoundStep(step);
    first = firstOnGrid(step);
  }
  const int decimals = StepDecimals(step);
  return {Shortest(FormatFixed(first, decimals)),
          Shortest(FormatFixed(first + steps * step, decimals)) + " " + std::string(unit.suffix)};
}

void FitAxesToData(TShell& shell, TRecordState& current, const TDataPointList& points, int partition) {
  if (points.empty()) return;
  const auto [tLow, tHigh] =
      std::minmax_element(points.begin(), points.end(),
                          [](const TDataPoint& a, const TDataPoint& b) { return a.time.Value() < b.time.Value(); });
  const auto [uLow, uHigh] =
      std::minmax_element(points.begin(), points.end(), [](const TDataPoint& a, const TDataPoint& b) {
        return a.potential.Value() < b.potential.Value();
      });
  const TFittedTexts time =
      FitAxisTexts(tLow->time.Value(), tHigh->time.Value(), TimeUnits(), current.timeScale, partition);
  const TFittedTexts potential = FitAxisTexts(uLow->potential.Value(), uHigh->potential.Value(), PotentialUnits(),
                                              current.potentialScale, partition);
  // The texts go the way typed ones go: only a pair the parser takes, and
  // that its 21-byte fields hold, is used.
  const auto fits = [](const TFittedTexts& t) {
    return t.minText.size() <= kAxisTextLength && t.maxText.size() <= kAxisTextLength;
  };
  if (const auto scale = ParseTimeRange(time.minText, time.maxText); scale && fits(time)) {
    current.record.timeMin.Set(time.minText);
    current.record.timeMax.Set(time.maxText);
    current.timeScale = *scale;
  }
  if (const auto scale = ParsePotentialRange(potential.minText, potential.maxText); scale && fits(potential)) {
    current.record.potentialMin.Set(potential.minText);
    current.record.potentialMax.Set(potential.maxText);
    current.potentialScale = *scale;
  }
  // The stored method keeps its ranges, as after a zoom: a fit is a look.
  CheckPointCount(shell, current);
  shell.RepaintNow();
}

}  // namespace galvo
