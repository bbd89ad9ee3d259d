#pragma once
// The transitions the analysis found in the points, as the exports for
// scripts carry them (the analysis lies above this folder and hands them
// in): JSON, CSV, the workbook's record sheet and the data package.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace galvo {

struct TScriptTransition {
  int step = 1;       // the current step it lies in, from 1
  double startS = 0;  // what tau counts from: the step's start or the transition before
  double tauS = 0;
  double quarterPotentialV = 0;
  std::optional<double> quarterCorrectedV;  // E(tau/4) less the step's i R
  std::optional<double> iSqrtTauAS05;       // none when the step's current is not known
  double residualV = 0;                     // root mean square residual of the wave fit
  std::optional<double> tangentTauS;        // the tangents' tau, from the same start
  std::optional<double> ohmicDropV;         // the step's i R, from the jump at its start
  // A reverse transition (the step reverses the current of the one before):
  // its tau over the forward step's length; none for a forward one.
  std::optional<double> reverseRatio;
};

struct TScriptTransitions {
  std::vector<TScriptTransition> transitions;  // in order
  std::string_view method;
  std::string reason;  // why there is none; empty when there are some, or no analysis was made
};

// The transitions as named values, one each, for the CSV's comment lines and
// the workbook's record sheet: transition_1_tau_s, ..., then
// transition_method, or transition_reason when there is none.
struct TScriptField {
  std::string name;
  std::variant<double, std::string> value;
};
std::vector<TScriptField> ScriptTransitionFields(const TScriptTransitions& analysis);

}  // namespace galvo
