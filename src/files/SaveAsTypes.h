#pragma once
// The types "Sa&ve as..." offers, in the order of its list: the data file
// and the text export first, as they always were, then the converter's
// comma-separated values and, in builds with the workbook writer
// (GALVO_XLSX), the spreadsheet workbook. CSV and workbook hold every value
// exactly as stored, as galvotrace-convert writes them.
//
// A name typed with the extension of one of these types is written as that
// type, whatever type the list shows: "export1.txt" is a text export even
// with "Experiment data" chosen, and "x.gvt" a data file with the text type
// chosen. Only a name whose extension names none of them (or none at all)
// takes the type chosen in the list.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "core/IoStatus.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"
#include "data/ScriptTransitions.h"
#include "platform/CommonDialogs.h"

namespace galvo {

enum class SaveAsType { DataFile, TextExport, Csv, Workbook };

struct TSaveAsOffer {
  SaveAsType type;
  std::string_view description;
  std::string_view pattern;  // "*.ext"
};

inline constexpr std::string_view kCsvFileType = "CSV (*.csv)";
inline constexpr std::string_view kWorkbookFileType = "Excel workbook (*.xlsx)";

// Every type this build offers, in the list's order (filter index 1 first).
std::span<const TSaveAsOffer> SaveAsOffers();
std::vector<TFileFilter> SaveAsFilters();

// The type a chosen file is written as: the one whose extension its name
// ends in (in any case), else the one at the 1-based filter index.
SaveAsType SaveAsTypeOf(const std::filesystem::path& file, int filterIndex);
// The type's place in the list, 1-based.
int SaveAsFilterIndex(SaveAsType type);

// The first line of the box when an export of the type cannot be written.
std::string_view CannotWriteText(SaveAsType type);

// The bytes of a CSV or workbook export, as the converter writes them of the
// same data file; `failure` says why there are none.
std::optional<std::string> FormatSpreadsheetExport(SaveAsType type, const TMeasurementRecord& record,
                                                   std::span<const TDataPoint> points,
                                                   const TScriptTransitions& analysis, const TRunProgramme& programme,
                                                   std::string& failure);
// What a CSV or workbook export of so many points is checked against before
// it is written: more than either ever takes.
std::uintmax_t EstimateSpreadsheetSize(std::size_t pointCount);

}  // namespace galvo
