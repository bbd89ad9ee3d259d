#pragma once
// The transitions of a data file for the converter's exports: the analysis
// of the Transition time command over the file's points, step by step as the
// run made them (the data file's trailer), or as one step at the record's
// current when the file keeps no steps.

#include <span>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunSteps.h"
#include "data/ScriptTransitions.h"

namespace galvo {

TScriptTransitions ScriptTransitions(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                                     std::span<const TRunStep> steps = {});

}  // namespace galvo
