#pragma once
// One data file's record and points in one output type, as bytes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "OutputType.h"
#include "PagePrinter.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "data/RunProgramme.h"

namespace galvo::convert {

struct Conversion {
  std::string bytes;
  // Things the user should know that do not stop the conversion (an axis
  // range the text export could not use), one line each, UTF-8.
  std::vector<std::string> warnings;
};

// `type` must be one of the texts; the printed page gives no bytes here.
// A file's programme, where it keeps one, goes into the CSV and the JSON.
Conversion Convert(const TMeasurementRecord& record, std::span<const TDataPoint> points, OutputType type,
                   const TRunProgramme& programme = TRunProgramme{});

// The printed page, as the program prints it after opening the file: the
// file's name in the header, the axes of the file's record, the given page
// setup. `failure` tells why there are no bytes.
struct PageConversion : Conversion {
  std::string failure;  // UTF-8; empty when the page was made
};
PageConversion ConvertToPage(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                             std::string_view fileTitle, const TPrintLayout& layout, PagePrinter& printer);

}  // namespace galvo::convert
