#pragma once
// The potential limits of a run ("Options > Potential limits..."): a run
// whose potential passes one ends at that point, so a cell past its
// transition is not driven on into solvent decomposition. Kept in
// galvotrace.conf as limit_above_v and limit_below_v (volts); an absent key
// is no limit.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Real48.h"
#include "measure/Acquisition.h"

namespace galvo {

class TProgramConf;

inline constexpr std::string_view kLimitAboveKey = "limit_above_v";
inline constexpr std::string_view kLimitBelowKey = "limit_below_v";

struct TPotentialLimits {
  std::optional<Real48> above;  // volts; the run stops at a point above it
  std::optional<Real48> below;  // volts; the run stops at a point below it

  // The bounds the sampling loop compares with: infinite where no limit is set.
  TLimitBounds Bounds() const;
  bool operator==(const TPotentialLimits&) const = default;
};

struct TPotentialLimitsLoad {
  TPotentialLimits limits;
  std::vector<std::string> messages;  // one per value that cannot be used, file and line named
};

// A value that is no number in volts is told and not used; so are both
// limits when the one above does not lie above the one below (no point
// could be measured).
TPotentialLimitsLoad ReadPotentialLimits(const TProgramConf& conf);
// Sets or removes the two keys; other lines stay as they are.
void StorePotentialLimits(TProgramConf& conf, const TPotentialLimits& limits);

// A typed limit in volts: a number with a unit of the potential axis (uV,
// mV, V), or a bare number of volts. Empty (or blanks) is no limit, given as
// an engaged optional holding nullopt; a text that is no potential gives
// nullopt.
std::optional<std::optional<Real48>> ParseLimitText(std::string_view text);
// The limit as the dialog shows it: "0.5 V"; empty for no limit.
std::string LimitText(const std::optional<Real48>& limit);

// "The run stopped at 0.5012 V after 17.43 s: above the limit of 0.5 V".
std::string LimitStopText(LimitPassed passed, Real48 potential, Real48 time, const TPotentialLimits& limits);

}  // namespace galvo
