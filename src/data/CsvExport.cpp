#include "data/CsvExport.h"

#include "core/RoundTripText.h"
#include "data/RecordTexts.h"

namespace galvo {
namespace {

void AppendCommentValue(std::string& out, const std::string& value) {
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u < 0x20 && c != '\t' ? ' ' : c);
  }
}

void AppendComment(std::string& out, std::string_view name, const std::string& value) {
  out.append("# ");
  out.append(name);
  out.append(": ");
  AppendCommentValue(out, value);
  out.push_back('\n');
}

}  // namespace

std::string FormatCsvExport(const TMeasurementRecord& record, std::span<const TDataPoint> points) {
  std::string out;
  // A row is at most two 24-character numbers with a comma and a LF.
  out.reserve(2048 + 50 * points.size());
  for (const RecordText& t : NamedRecordTexts(record)) AppendComment(out, t.name, t.value);
  AppendComment(out, "period_s", FormatRoundTrip(static_cast<double>(record.period.Value())));
  AppendComment(out, "points", std::to_string(points.size()));
  out.append("time_s,potential_V\n");
  for (const TDataPoint& p : points) {
    AppendRoundTrip(out, static_cast<double>(p.time.Value()));
    out.push_back(',');
    AppendRoundTrip(out, static_cast<double>(p.potential.Value()));
    out.push_back('\n');
  }
  return out;
}

}  // namespace galvo
