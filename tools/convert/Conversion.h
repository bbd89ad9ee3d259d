#pragma once
// One data file's record and points in one output type, as bytes.

#include <span>
#include <string>
#include <vector>

#include "OutputType.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"

namespace galvo::convert {

struct Conversion {
  std::string bytes;
  // Things the user should know that do not stop the conversion (an axis
  // range the text export could not use), one line each, UTF-8.
  std::vector<std::string> warnings;
};

// `type` must be available (OutputTypeAvailable); another gives no bytes.
Conversion Convert(const TMeasurementRecord& record, std::span<const TDataPoint> points, OutputType type);

}  // namespace galvo::convert
