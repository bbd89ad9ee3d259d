#include "Conversion.h"

#include "ExportScales.h"
#include "chrono/TransitionJson.h"
#include "config/SettingsRecord.h"
#include "core/Cp1252.h"
#include "data/CsvExport.h"
#include "data/JsonExport.h"
#include "data/TextExport.h"

namespace galvo::convert {
namespace {

std::string Unreadable(std::string_view axis, const std::string& minText, const std::string& maxText,
                       std::string_view what, const std::string& defaultMin, const std::string& defaultMax) {
  return "the " + std::string(axis) + " axis range \"" + Cp1252ToUtf8(minText) + "\" to \"" + Cp1252ToUtf8(maxText) +
         "\" cannot be read; " + std::string(what) + " on the default axis, " + defaultMin + " to " + defaultMax;
}

// Warnings for the axes a conversion could not take from the record.
void WarnOfDefaultAxes(const TMeasurementRecord& record, const ExportScales& scales, std::string_view what,
                       std::vector<std::string>& warnings) {
  const TMeasurementRecord d = TMeasurementRecord::Default();
  if (!scales.timeFromRecord)
    warnings.push_back(
        Unreadable("time", record.timeMin.Get(), record.timeMax.Get(), what, d.timeMin.Get(), d.timeMax.Get()));
  if (!scales.potentialFromRecord)
    warnings.push_back(Unreadable("potential", record.potentialMin.Get(), record.potentialMax.Get(), what,
                                  d.potentialMin.Get(), d.potentialMax.Get()));
}

Conversion TextExport(const TMeasurementRecord& record, std::span<const TDataPoint> points) {
  const ExportScales scales = ScalesForExport(record);
  Conversion c;
  c.bytes = FormatTextExport(record, points, scales.time, scales.potential);
  WarnOfDefaultAxes(record, scales, "the text is written", c.warnings);
  return c;
}

}  // namespace

Conversion Convert(const TMeasurementRecord& record, std::span<const TDataPoint> points, OutputType type,
                   const TRunProgramme& programme) {
  switch (type) {
    case OutputType::kText: return TextExport(record, points);
    case OutputType::kCsv:
      return {FormatCsvExport(record, points, ScriptTransitions(record, points, programme.steps), programme), {}};
    case OutputType::kJson:
      return {FormatJsonExport(record, points, ScriptTransitions(record, points, programme.steps), programme), {}};
    // The workbook, the package and the page are not made here.
    case OutputType::kXlsx:
    case OutputType::kDataPackage:
    case OutputType::kPdf: break;
  }
  return {};
}

PageConversion ConvertToPage(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                             std::string_view fileTitle, const TPrintLayout& layout, PagePrinter& printer) {
  const ExportScales scales = ScalesForExport(record);
  const std::string title = Utf8ToCp1252(fileTitle);
  const TPageContent page{record, scales.time, scales.potential, points, false, title};
  PageConversion c;
  WarnOfDefaultAxes(record, scales, "the page is drawn", c.warnings);
  if (std::optional<std::string> pdf = printer.PrintPdf(page, layout, c.failure)) {
    c.bytes = std::move(*pdf);
  } else if (c.failure.empty()) {
    c.failure = "the page could not be made";
  }
  return c;
}

}  // namespace galvo::convert
