#pragma once
// The data as one JSON object for scripts, UTF-8, LF line ends:
//
//   {
//     "date": "1996.05.07",            the 15 record texts (RecordTexts.h)
//     ...                              by name, in that order, exactly as
//     "potential_max": "1 V",          stored (JSON escapes where needed)
//     "period_s": 0.01,
//     "points": 2,
//     "time_s": [0.01,0.02],           the points as two arrays of equal
//     "potential_V": [0.1234,-0.5]     length, seconds and volts
//   }
//
// Every number is the shortest decimal text that reads back to the stored
// value exactly, '.' as decimal point whatever the locale.

#include <span>
#include <string>
#include <string_view>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"

namespace galvo {

std::string FormatJsonExport(const TMeasurementRecord& record, std::span<const TDataPoint> points);

// `text` (UTF-8) as a JSON string, quotes and escapes included.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace galvo
