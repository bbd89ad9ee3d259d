#pragma once
// The data as comma-separated values for scripts and spreadsheets, UTF-8,
// lines ended by LF:
//
//   # date,1996.05.07                  the 15 record texts (RecordTexts.h),
//   # name,"Cell 7, Pt"                one "# name,value" line each, always
//   ...                                all of them and in this order, then
//   # period_s,0.01                    the period and the number of points
//   # points,2
//   # transition_1_tau_s,58.77        the transitions the analysis found
//   ...                                (ScriptTransitions.h), when it was made
//   time_s,potential_V
//   0.01,0.1234                        one row per point, seconds and volts
//
// Every number is the shortest decimal text that reads back to the stored
// value exactly, '.' as decimal point whatever the locale. A value with a
// comma or a double quote is quoted as RFC 4180 asks. A control character
// in a text (other than TAB) is written as a space, so a comment never
// breaks its line; the JSON form carries texts unchanged. A text that
// begins with '=', '+', '-', '@', TAB or CR gets a leading apostrophe, so a
// spreadsheet shows it as text and never computes it as a formula.

#include <span>
#include <string>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"
#include "data/ScriptTransitions.h"

namespace galvo {

// A file that keeps its run's programme adds, after "# points": the lines
// "# programme,<line>", "# limit_above_V,<volts or empty>",
// "# limit_below_V,...", "# steps,<count>" and one
// "# step,<first point>,<time s>,<kind>,<current A>,<final current A>,<ramp periods>,<end>"
// a step, and a third column setpoint_A, the current of every point.
std::string FormatCsvExport(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                            const TScriptTransitions& analysis = {}, const TRunProgramme& programme = TRunProgramme{});

}  // namespace galvo
