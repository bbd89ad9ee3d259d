#pragma once
// The transitions of a data file for the converter's exports: the analysis
// of the Transition time command over the file's points, with the current of
// its record, as one step over the whole curve.

#include <span>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/ScriptTransitions.h"

namespace galvo {

TScriptTransitions ScriptTransitions(const TMeasurementRecord& record, std::span<const TDataPoint> points);

}  // namespace galvo
