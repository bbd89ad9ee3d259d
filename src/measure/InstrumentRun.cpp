#include "measure/InstrumentRun.h"

#include <algorithm>
#include <cmath>

#include "config/SettingsRecord.h"
#include "core/Rounding.h"
#include "data/CurrentProgramme.h"
#include "data/RecordState.h"
#include "data/RunSteps.h"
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

bool WatchesPotential(const TCurrentProgramme& programme) {
  return std::any_of(programme.items.begin(), programme.items.end(),
                     [](const TProgrammeItem& item) { return item.until.has_value(); });
}

// The current each reading is taken at, replayed before the run as the run
// follows the programme: point 0 at the first level, point i at the level
// set after point i - 1. Without an "until" no potential decides anything.
std::vector<double> ReadingLevels(const TRunContext& c, int lastPoint) {
  const TRecordState& record = c.experiment.current();
  TStepFollower follower(c.programme, record.currentValue, record.record.period, lastPoint);
  std::vector<double> levels;
  levels.reserve(static_cast<std::size_t>(lastPoint) + 1);
  levels.push_back(static_cast<double>(follower.FirstLevel().Value()));
  for (int i = 0; i < lastPoint; ++i) {
    const TStepFollower::TNext next = follower.AfterPoint(i, 0.0);
    if (next.ended) break;
    levels.push_back(static_cast<double>(next.level.Value()));
  }
  return levels;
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
  plan.watchesPotential = WatchesPotential(c.programme);
  // A fast run on an instrument that paces its own readings takes them all
  // before the program sees one: the instrument steps the programme's
  // current from a list set up before the run, and its readings end where
  // the programme does (a programme of one current too, so that no current
  // flows after its end). One with "until" is refused, so no list is made.
  if (plan.buffered && c.instrument.acquisition && !c.programme.empty() && !plan.watchesPotential &&
      plan.lastPoint >= 0)
    plan.levels = ReadingLevels(c, plan.lastPoint);
  return plan;
}

void CompleteRunPlan(const TRunContext& c, TDacCurrent& source, Real48 firstLevel, TRunPlan& plan) {
  // Each level's setpoint exactly as DacSetOutput is given it in a paced run.
  plan.setpoints.clear();
  plan.setpoints.reserve(plan.levels.size());
  for (const double level : plan.levels)
    plan.setpoints.push_back(static_cast<double>(source.Setpoint(static_cast<Extended>(level)).Value()));
  // An instrument that sources the list starts it with its first reading:
  // the current stays at the zero it was prepared at while the list goes
  // over the link, however long a slow line takes.
  const double sourced =
      plan.SourcesList() ? source.Sourced(source.Setpoint(firstLevel.Value())) : source.Source(firstLevel);
  plan.current = Arg(sourced);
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
