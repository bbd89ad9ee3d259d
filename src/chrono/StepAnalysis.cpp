#include "chrono/StepAnalysis.h"

#include <algorithm>

namespace galvo {

const TTransition* TStepAnalysis::First() const {
  if (reversal) return &reversal->reverse;
  return transitions.empty() ? nullptr : &transitions.front();
}

std::vector<TCurrentStep> AnalysisSteps(std::span<const TRunStep> steps, std::size_t points) {
  std::vector<TCurrentStep> out;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    TCurrentStep s;
    s.firstPoint = steps[k].firstPoint == 0 ? 0 : std::size_t{steps[k].firstPoint} + 1;
    s.endPoint = k + 1 < steps.size() ? std::size_t{steps[k + 1].firstPoint} + 1 : points;
    s.endPoint = std::min(s.endPoint, points);
    s.amperes = steps[k].current.Value();
    s.amperesBefore = k > 0 ? steps[k - 1].finalCurrent.Value() : 0;
    out.push_back(s);
  }
  return out;
}

namespace {

TStepAnalysis AnalyseStep(std::span<const TDataPoint> points, std::size_t k, const TCurrentStep& step) {
  TStepAnalysis a;
  a.step = k;
  a.points = step;
  TStepTransitions found = FindStepTransitions(points, step);
  a.transitions = std::move(found.transitions);
  a.reason = found.reason;
  return a;
}

}  // namespace

std::vector<TStepAnalysis> AnalyseRun(std::span<const TDataPoint> points, std::span<const TRunStep> steps,
                                      Extended recordCurrent) {
  std::vector<TStepAnalysis> out;
  if (steps.size() <= 1) {
    TCurrentStep whole;
    whole.endPoint = points.size();
    whole.amperes = recordCurrent;
    out.push_back(AnalyseStep(points, 0, whole));
    return out;
  }
  const std::vector<TCurrentStep> parts = AnalysisSteps(steps, points.size());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (steps[k].kind != StepKind::Step || parts[k].amperes == 0 || parts[k].endPoint <= parts[k].firstPoint) continue;
    const bool reverses = k > 0 && steps[k - 1].kind == StepKind::Step && parts[k - 1].amperes * parts[k].amperes < 0;
    if (!reverses) {
      out.push_back(AnalyseStep(points, k, parts[k]));
      continue;
    }
    TStepAnalysis a;
    a.step = k;
    a.points = parts[k];
    a.reverses = true;
    const TReversalSearch back = FindReverseTransition(points, parts[k - 1], parts[k]);
    a.reversal = back.found;
    a.reason = back.reason;
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace galvo
