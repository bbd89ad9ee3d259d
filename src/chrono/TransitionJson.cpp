#include "chrono/TransitionJson.h"

#include <cmath>

#include "chrono/Transition.h"
#include "units/ValueParsing.h"

namespace galvo {

TScriptTransitions ScriptTransitions(const TMeasurementRecord& record, std::span<const TDataPoint> points) {
  const std::optional<Real48> current = ParseCurrent(record.current.Get());
  TCurrentStep step;
  step.endPoint = points.size();
  step.amperes = current ? current->Value() : 0;
  const TStepTransitions found = FindStepTransitions(points, step);
  TScriptTransitions out;
  out.method = kTransitionMethod;
  if (found.transitions.empty()) out.reason = NoTransitionText(found.reason);
  for (const TTransition& t : found.transitions) {
    TScriptTransition s;
    s.step = 1;
    s.startS = static_cast<double>(t.start);
    s.tauS = static_cast<double>(t.tau);
    s.quarterPotentialV = static_cast<double>(t.quarterPotential);
    if (t.ohmicDrop) {
      s.ohmicDropV = static_cast<double>(*t.ohmicDrop);
      s.quarterCorrectedV = static_cast<double>(t.quarterPotential - *t.ohmicDrop);
    }
    if (current) s.iSqrtTauAS05 = static_cast<double>(std::fabs(step.amperes) * std::sqrt(t.tau));
    s.residualV = static_cast<double>(t.residual);
    if (t.tangentTau) s.tangentTauS = static_cast<double>(*t.tangentTau);
    out.transitions.push_back(s);
  }
  return out;
}

}  // namespace galvo
