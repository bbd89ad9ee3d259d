#include "data/ScriptTransitions.h"

namespace galvo {

std::vector<TScriptField> ScriptTransitionFields(const TScriptTransitions& analysis) {
  std::vector<TScriptField> fields;
  for (std::size_t i = 0; i < analysis.transitions.size(); ++i) {
    const TScriptTransition& t = analysis.transitions[i];
    const std::string prefix = "transition_" + std::to_string(i + 1) + "_";
    const auto add = [&](const char* name, std::optional<double> value) {
      if (value) fields.push_back({prefix + name, *value});
    };
    add("step", t.step);
    add("start_s", t.startS);
    add("tau_s", t.tauS);
    add("e_quarter_v", t.quarterPotentialV);
    add("e_quarter_corrected_v", t.quarterCorrectedV);
    add("i_sqrt_tau_a_s05", t.iSqrtTauAS05);
    add("residual_v", t.residualV);
    add("tangent_tau_s", t.tangentTauS);
    add("ohmic_drop_v", t.ohmicDropV);
    add("reverse_ratio", t.reverseRatio);
  }
  if (!analysis.transitions.empty()) fields.push_back({"transition_method", std::string(analysis.method)});
  if (!analysis.reason.empty()) fields.push_back({"transition_reason", analysis.reason});
  return fields;
}

}  // namespace galvo
