#include "measure/PotentialLimits.h"

#include <cmath>
#include <limits>

#include "conf/ProgramConf.h"
#include "core/NumberText.h"
#include "core/RoundTripText.h"
#include "core/Rounding.h"
#include "units/UnitTable.h"
#include "units/UnitText.h"

namespace galvo {
namespace {

// A limit the 6-byte real cannot keep is none: too large to store, or so
// small that it would be stored as 0 V and stop every run at its first
// point (a typed 0 stays 0).
std::optional<Real48> KeptLimit(Extended volts) {
  const std::optional<Real48> limit = Real48::FromValue(volts);
  if (!limit || (volts != 0 && limit->Value() == 0)) return std::nullopt;
  return limit;
}

std::optional<Real48> ReadLimit(const TProgramConf& conf, std::string_view key, std::vector<std::string>& messages) {
  const std::optional<TProgramConf::Entry> entry = conf.Find(key);
  if (!entry || entry->value.empty()) return std::nullopt;
  const std::optional<Extended> number = ParseDecimal(entry->value, DecimalSyntax{false, false, 0});
  std::optional<Real48> value;
  if (number && std::isfinite(static_cast<double>(*number))) value = KeptLimit(*number);
  if (!value) {
    messages.push_back(conf.Where(*entry) + std::string(key) + " = " + entry->value +
                       ": not a potential in volts; no limit is used");
    return std::nullopt;
  }
  return value;
}

// The shortest decimal text that reads back as this Real48: the file shows
// 0.1, not the double's 0.10000000000002274. Fixed decimals keep the text
// free of the C locale; a value too small for them is written in full.
std::string VoltsText(Real48 volts) {
  // For 0.25, no decimals and one decimal both read back as another value, so the search ends at
  // two.
  for (int decimals = 0; decimals <= 19; ++decimals) {
    std::string text = FormatFixed(volts.Value(), decimals);
    const std::optional<Extended> back = ParseDecimal(text);
    if (back && Real48::FromValue(*back) == volts) return text;
  }
  return FormatRoundTrip(static_cast<double>(volts.Value()));
}

}  // namespace

TLimitBounds TPotentialLimits::Bounds() const {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  return TLimitBounds{above ? static_cast<double>(above->Value()) : kNone,
                      below ? static_cast<double>(below->Value()) : -kNone};
}

TPotentialLimitsLoad ReadPotentialLimits(const TProgramConf& conf) {
  TPotentialLimitsLoad load;
  load.limits.above = ReadLimit(conf, kLimitAboveKey, load.messages);
  load.limits.below = ReadLimit(conf, kLimitBelowKey, load.messages);
  if (load.limits.above && load.limits.below && !(load.limits.above->Value() > load.limits.below->Value())) {
    load.messages.push_back(conf.Source() + ": " + std::string(kLimitAboveKey) + " must lie above " +
                            std::string(kLimitBelowKey) + "; no limits are used");
    load.limits = {};
  }
  return load;
}

void StorePotentialLimits(TProgramConf& conf, const TPotentialLimits& limits) {
  const auto store = [&](std::string_view key, const std::optional<Real48>& limit) {
    if (limit)
      conf.Set(key, VoltsText(*limit));
    else
      conf.Remove(key);
  };
  store(kLimitAboveKey, limits.above);
  store(kLimitBelowKey, limits.below);
}

std::optional<std::optional<Real48>> ParseLimitText(std::string_view text) {
  const std::string prepared = PrepareValueText(text);
  if (prepared.empty()) return std::optional<Real48>{};
  if (const std::optional<TValueWithUnit> v = ReadValueWithUnit(prepared, PotentialUnits())) {
    // The typed number scaled in extended precision and rounded once, so
    // "200 mV" is the limit 0.2 V would be (the multiplier 0.001 is no
    // exact binary number; dividing by 1000 is one rounding).
    const Extended m = PotentialUnits().entries[v->unit].multiplier.Value();
    const Extended volts = m < 1 ? v->number.typed / std::round(1 / m) : v->number.typed * m;
    if (const std::optional<Real48> limit = KeptLimit(volts)) return std::optional<Real48>{*limit};
    return std::nullopt;
  }
  if (const std::optional<TUnitNumber> n = ReadUnitNumber(prepared)) {
    if (const std::optional<Real48> limit = KeptLimit(n->typed)) return std::optional<Real48>{*limit};
  }
  return std::nullopt;
}

std::string LimitText(const std::optional<Real48>& limit) {
  if (!limit) return {};
  return VoltsText(*limit) + " V";
}

// Meant for a run that did pass a limit: None would be worded as "below". The limits given must be
// those the run used, because the text quotes the limit from them.
std::string LimitStopText(LimitPassed passed, Real48 potential, Real48 time, const TPotentialLimits& limits) {
  const bool above = passed == LimitPassed::Above;
  const std::optional<Real48>& limit = above ? limits.above : limits.below;
  return "The run stopped at " + FormatFixed(potential.Value(), 4) + " V after " + FormatFixed(time.Value(), 2) +
         " s: " + (above ? "above" : "below") + " the limit of " + LimitText(limit);
}

}  // namespace galvo
