#include "Conversion.h"

#include "ExportScales.h"
#include "core/Cp1252.h"
#include "data/CsvExport.h"
#include "data/JsonExport.h"
#include "data/TextExport.h"

namespace galvo::convert {
namespace {

std::string Unreadable(std::string_view axis, const std::string& minText, const std::string& maxText,
                       const std::string& defaultMin, const std::string& defaultMax) {
  return "the " + std::string(axis) + " axis range \"" + Cp1252ToUtf8(minText) + "\" to \"" + Cp1252ToUtf8(maxText) +
         "\" cannot be read; the text is written on the default axis, " + defaultMin + " to " + defaultMax;
}

Conversion TextExport(const TMeasurementRecord& record, std::span<const TDataPoint> points) {
  const ExportScales scales = ScalesForExport(record);
  const TMeasurementRecord d = TMeasurementRecord::Default();
  Conversion c;
  c.bytes = FormatTextExport(record, points, scales.time, scales.potential);
  if (!scales.timeFromRecord)
    c.warnings.push_back(Unreadable("time", record.timeMin.Get(), record.timeMax.Get(), d.timeMin.Get(), d.timeMax.Get()));
  if (!scales.potentialFromRecord)
    c.warnings.push_back(Unreadable("potential", record.potentialMin.Get(), record.potentialMax.Get(),
                                    d.potentialMin.Get(), d.potentialMax.Get()));
  return c;
}

}  // namespace

Conversion Convert(const TMeasurementRecord& record, std::span<const TDataPoint> points, OutputType type) {
  switch (type) {
    case OutputType::kText: return TextExport(record, points);
    case OutputType::kCsv: return {FormatCsvExport(record, points), {}};
    case OutputType::kJson: return {FormatJsonExport(record, points), {}};
    case OutputType::kPdf: break;
  }
  return {};
}

}  // namespace galvo::convert
