#pragma once
// The data as one JSON object for scripts, UTF-8, LF line ends:
//
//   {
//     "date": "1996.05.07",            the 15 record texts (RecordTexts.h)
//     ...                              by name, in that order, exactly as
//     "potential_max": "1 V",          stored (JSON escapes where needed)
//     "period_s": 0.01,
//     "points": 2,
//     "transition": {"tau_s": 58.77, "e_quarter_v": 0.2015,
//                    "i_sqrt_tau_a_s05": 7.667e-06, "method": "..."},
//                                      the first, or null when the points show none
//     "transitions": [{"step": 1, "start_s": 0, "tau_s": 58.77, ...}],
//                                      all of them, in order, each on a line
//     "transition_reason": "...",      only when there is none
//     "time_s": [0.01,0.02],           the points as two arrays of equal
//     "potential_V": [0.1234,-0.5]     length, seconds and volts
//   }
//
// Every number is the shortest decimal text that reads back to the stored
// value exactly, '.' as decimal point whatever the locale.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"
#include "data/ScriptTransitions.h"

namespace galvo {

// A file that keeps its run's programme adds it after the points
// (data/ProgrammeExport.h).
std::string FormatJsonExport(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                             const TScriptTransitions& analysis, const TRunProgramme& programme = TRunProgramme{});

// The "transitions" array alone, as the JSON and the data package write it
// (each transition on a line of its own after `indent` blanks).
void AppendJsonTransitions(std::string& out, const TScriptTransitions& analysis, int indent);

// `text` (UTF-8) as a JSON string, quotes and escapes included.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace galvo
