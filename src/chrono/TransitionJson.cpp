#include "chrono/TransitionJson.h"

#include <cmath>

#include "chrono/StepAnalysis.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

TScriptTransition ScriptTransition(const TTransition& t, std::size_t step, std::optional<Extended> amperes) {
  TScriptTransition s;
  s.step = static_cast<int>(step) + 1;
  s.startS = static_cast<double>(t.start);
  s.tauS = static_cast<double>(t.tau);
  s.quarterPotentialV = static_cast<double>(t.quarterPotential);
  if (t.ohmicDrop) {
    s.ohmicDropV = static_cast<double>(*t.ohmicDrop);
    s.quarterCorrectedV = static_cast<double>(t.quarterPotential - *t.ohmicDrop);
  }
  if (amperes) s.iSqrtTauAS05 = static_cast<double>(std::fabs(*amperes) * std::sqrt(t.tau));
  s.residualV = static_cast<double>(t.residual);
  if (t.tangentTau) s.tangentTauS = static_cast<double>(*t.tangentTau);
  return s;
}

}  // namespace

TScriptTransitions ScriptTransitions(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                                     std::span<const TRunStep> steps) {
  // A file without steps knows its current only from the record's text.
  std::optional<Extended> recordCurrent;
  if (const std::optional<Real48> parsed = ParseCurrent(record.current.Get())) recordCurrent = parsed->Value();
  const bool bySteps = steps.size() > 1;
  TScriptTransitions out;
  out.method = kTransitionMethod;
  const std::vector<TStepAnalysis> analysed = AnalyseRun(points, steps, recordCurrent.value_or(0));
  for (const TStepAnalysis& a : analysed) {
    const std::optional<Extended> amperes = bySteps ? std::optional<Extended>(a.points.amperes) : recordCurrent;
    if (a.reversal) {
      // Sand's relation holds for the forward step only: no i tau^1/2 here.
      TScriptTransition s = ScriptTransition(a.reversal->reverse, a.step, std::nullopt);
      s.reverseRatio = static_cast<double>(a.reversal->ratio);
      out.transitions.push_back(s);
    }
    for (const TTransition& t : a.transitions) out.transitions.push_back(ScriptTransition(t, a.step, amperes));
  }
  if (out.transitions.empty())
    out.reason = NoTransitionText(analysed.empty() ? NoTransition::TooFewPoints : analysed.front().reason);
  return out;
}

}  // namespace galvo
