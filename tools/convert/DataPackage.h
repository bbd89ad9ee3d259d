#pragma once
// One data file as a frictionless tabular data package: a directory with
//
//   data.csv           the header row time_s,potential_V and one row per
//                      point, the exact values (as in the CSV form)
//   datapackage.json   the descriptor: the table schema of data.csv with the
//                      fields' types and units, the record's texts, period
//                      and number of points under "record", the instrument
//                      and the program under "sources"

#include <span>
#include <string>
#include <string_view>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"
#include "data/ScriptTransitions.h"

namespace galvo::convert {

inline constexpr std::string_view kDataPackageTable = "data.csv";
inline constexpr std::string_view kDataPackageDescriptor = "datapackage.json";

struct DataPackageFiles {
  std::string table;       // data.csv
  std::string descriptor;  // datapackage.json
};

// `name` is the package's name before it is made a valid one (lower case,
// only letters, digits and "-._"): the input file's name without extension.
// The record also holds the transitions as the JSON form has them
// ("transitions", and "transition_reason" when there is none); a file's
// programme, where it keeps one, adds the setpoint column to the table and
// the programme and steps to the record.
DataPackageFiles FormatDataPackage(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                                   std::string_view name, const TScriptTransitions& analysis = {},
                                   const TRunProgramme& programme = TRunProgramme{});

// The package name a file name gives: its Latin letters in ASCII ("Run 1 Ü"
// gives "run-1-u"), one '-' for each other character.
std::string DataPackageName(std::string_view name);

}  // namespace galvo::convert
