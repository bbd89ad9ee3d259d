#include "data/CsvExport.h"

#include "core/RoundTripText.h"
#include "core/TextWriter.h"
#include "data/RecordTexts.h"

namespace galvo {
namespace {

constexpr std::size_t kLongestRow = 2 * kRoundTripTextMax + 2;
// Most values of a run take 17 or 18 characters.
constexpr std::size_t kUsualRow = 38;

// A value holding a comma or a double quote is one quoted field, its quotes
// doubled (RFC 4180), so a spreadsheet keeps a description with a comma in
// one cell. A control character (but TAB) becomes a space: a line break in a
// quoted field would be one field to RFC 4180 but a broken comment line to
// the readers that skip '#' lines.
void AppendField(std::string& out, const std::string& value) {
  const bool quoted = value.find_first_of(",\"") != std::string::npos;
  if (quoted) out.push_back('"');
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') out.push_back('"');
    out.push_back(u < 0x20 && c != '\t' ? ' ' : c);
  }
  if (quoted) out.push_back('"');
}

void AppendComment(std::string& out, std::string_view name, const std::string& value) {
  out.append("# ");
  out.append(name);
  out.push_back(',');
  AppendField(out, value);
  out.push_back('\n');
}

}  // namespace

std::string FormatCsvExport(const TMeasurementRecord& record, std::span<const TDataPoint> points) {
  std::string out;
  for (const TRecordText& t : NamedRecordTexts(record)) AppendComment(out, t.name, t.value);
  AppendComment(out, "period_s", FormatRoundTrip(static_cast<double>(record.period.Value())));
  AppendComment(out, "points", std::to_string(points.size()));
  out.append("time_s,potential_V\n");
  {
    TextWriter writer(out, out.size() + kUsualRow * points.size() + kLongestRow);
    for (const TDataPoint& p : points) {
      char* at = writer.Room(kLongestRow);
      at = WriteRoundTrip(at, static_cast<double>(p.time.Value()));
      *at++ = ',';
      at = WriteRoundTrip(at, static_cast<double>(p.potential.Value()));
      *at++ = '\n';
      writer.Wrote(at);
    }
  }
  return out;
}

}  // namespace galvo
