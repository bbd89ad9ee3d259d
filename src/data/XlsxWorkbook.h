#pragma once
// One data file as a spreadsheet workbook (.xlsx), written by libxlsxwriter:
//
//   sheet "Data"     the header row "time (s)", "potential (V)", then one
//                    row per point, both cells numbers
//   sheet "Record"   the record's texts by name, then period_s and points
//                    as numbers, then the transitions' values by the names
//                    of the CSV's lines (ScriptTransitions.h)
//
// Numbers are stored as numbers, with the shortest decimal text that reads
// back to the stored value exactly and '.' as decimal point whatever the
// locale, so a spreadsheet in any locale shows them as numbers without an
// import dialog. Present in builds with libxlsxwriter
// (GALVO_XLSX).

#include <optional>
#include <span>
#include <string>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"
#include "data/ScriptTransitions.h"

namespace galvo {

// The workbook's bytes; nothing, and `failure` (UTF-8) saying why, when it
// could not be made.
// A file's programme, where it keeps one, adds a setpoint column to the
// Data sheet, the programme and limits to the Record sheet and a Steps sheet.
std::optional<std::string> FormatXlsxWorkbook(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                                              std::string& failure, const TScriptTransitions& analysis = {},
                                              const TRunProgramme& programme = TRunProgramme{});

}  // namespace galvo
