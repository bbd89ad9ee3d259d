#pragma once
// A run on an instrument that paces its own readings: the plan it is asked
// for, and what is told after it (a failure, compliance).

#include <string>

#include "data/DataPoint.h"
#include "drivers/InstrumentAcquisition.h"
#include "measure/Acquisition.h"

namespace galvo {

class TDacCurrent;
struct TRunContext;

// The run the current record and programme ask for, `firstLevel` the
// current it starts with, the range unknown: the plan is checked before
// anything is switched. A fast run whose programme changes the current gets
// the level of every reading. CompleteRunPlan fills in the level, the range
// and those levels' setpoints once the instrument is prepared.
TRunPlan PlanRun(const TRunContext& c, Real48 firstLevel);
// Sets the first current through `source` (for a plan the instrument
// sources from its list, only works it out: the list starts it) and puts
// it, the range and the list's setpoints in the plan.
void CompleteRunPlan(const TRunContext& c, TDacCurrent& source, Real48 firstLevel, TRunPlan& plan);

// "The measurement stopped at point 12 (0.12 s): <problem> The output is
// off; the 12 points measured are kept, not yet saved." `points` holds what
// the run measured.
std::string RunFailureText(const TAcquisitionResult& result, const TDataPointList& points);
// Told after a run in which the instrument reached its compliance voltage.
std::string ComplianceText(const TAcquisitionResult& result, const TDataPointList& points);

}  // namespace galvo
