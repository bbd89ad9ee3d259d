#pragma once
// The converter's "transition" of a data file: the analysis of the
// Transition time command over the file's points, with the current of its
// record.

#include <optional>
#include <span>

#include "data/DataPoint.h"
#include "data/JsonExport.h"
#include "data/MeasurementRecord.h"

namespace galvo {

std::optional<TJsonTransition> JsonTransition(const TMeasurementRecord& record, std::span<const TDataPoint> points);

}  // namespace galvo
