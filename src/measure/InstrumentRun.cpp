#include "measure/InstrumentRun.h"

#include <cmath>

#include "config/SettingsRecord.h"
#include "core/Rounding.h"
#include "data/CurrentProgramme.h"
#include "data/RecordState.h"
#include "drivers/Instrument.h"
#include "drivers/VornLibrary.h"
#include "files/Experiment.h"
#include "measure/InstrumentControl.h"
#include "measure/MeasureContext.h"
#include "measure/PotentialLimits.h"

namespace galvo {
namespace {

double Arg(Extended x) { return static_cast<double>(RoundToReal48Saturating(x)); }

std::string PointText(int index, const TDataPointList& points) {
  std::string text = "point " + std::to_string(index);
  if (index >= 0 && static_cast<std::size_t>(index) < points.size())
    text += " (" + FormatFixed(points[static_cast<std::size_t>(index)].time.Value(), 3) + " s)";
  return text;
}

}  // namespace

TRunPlan PlanRun(const TRunContext& c, Real48 firstLevel) {
  const TRecordState& record = c.experiment.current();
  TRunPlan plan;
  plan.period = static_cast<double>(record.record.period.Value());
  plan.lastPoint = LastPointIndex(record.timeScale.maximum.Value(), record.record.period);
  plan.current = static_cast<double>(firstLevel.Value());
  plan.largestCurrent = std::fabs(static_cast<double>(RunLargestCurrent(c).Value()));
  plan.currentChanges = c.programme.ChangesCurrent();
  plan.electrodes = c.settings.electrodes;
  plan.potentialSpan = Arg(2 * record.potentialScale.largestMagnitude.Value());
  const TLimitBounds bounds = c.limits.Bounds();
  plan.limitAbove = bounds.above;
  plan.limitBelow = bounds.below;
  plan.buffered = RegimeFor(record.record.period) == Regime::Fast;
  return plan;
}

void CompleteRunPlan(const TRunContext& c, double sourcedAmperes, TRunPlan& plan) {
  plan.current = Arg(sourcedAmperes);
  plan.currentRange = c.instrument.vorn->VornGetRange();
}

std::string RunFailureText(const TAcquisitionResult& result, const TDataPointList& points) {
  const std::size_t n = points.size();
  std::string text = "The measurement stopped at point " + std::to_string(n) + ": " + result.problem;
  if (!text.empty() && text.back() != '.') text += '.';
  // Said only where the instrument confirmed it: a lost link may leave the
  // current flowing.
  const bool leftOn = result.outputLeftOn;
  text += leftOn ? " The instrument does not answer, so its output may still be on: switch it off at the instrument. "
                 : " The output is switched off; ";
  const std::string kept =
      std::to_string(n) + (n == 1 ? " point" : " points") + " measured before are kept and not yet saved.";
  if (n == 0) {
    text += leftOn ? "No point was measured." : "no point was measured.";
  } else {
    text += (leftOn ? "The " : "the ") + kept;
  }
  return text;
}

std::string ComplianceText(const TAcquisitionResult& result, const TDataPointList& points) {
  return "The instrument reached its compliance voltage at " + PointText(result.firstCompliance, points) +
         ": from there on it could not drive the whole current through the cell, so those points were not "
         "measured at the set current.";
}

}  // namespace galvo
