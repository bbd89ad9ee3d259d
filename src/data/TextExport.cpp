#include "data/TextExport.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "core/Rounding.h"
#include "core/TextWriter.h"

namespace galvo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kTimeWidth = 7;
constexpr std::size_t kPotentialWidth = 10;

void AppendLine(std::string& out, std::string_view a, std::string_view b = {}) {
  out.append(a);
  out.append(b);
  out.append(kLineEnd);
}

const Real48 kOne = Real48::FromBytes(Real48::Bytes{0x81, 0, 0, 0, 0, 0});

// The widest padding of a field.
constexpr std::size_t kMostPadding = 16;
static_assert(kTimeWidth <= kMostPadding && kPotentialWidth <= kMostPadding);

// A text of the record as one line of the header: a line break (or any
// other control character, a TAB too) in it would add lines or columns to
// the export, so each becomes a blank. The record keeps its bytes.
std::string OneLine(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return text;
}

// A value in base units written in the axis's unit and decimals, padded on
// the left to the width; a longer number is written in full. Returns the
// end of the field. Fixed-size copies into a row buffer with room to spare
// cost no calls.
char* WriteField(char* at, const Real48& value, const TAxisScale& scale, std::size_t width) {
  // In the base unit the value is written as it is stored: x / 1 is x.
  char number[kFixedTextMax];
  const char* end = scale.unitMultiplier == kOne
                        ? WriteFixed(number, value, scale.decimals)
                        : WriteFixed(number, value.Value() / scale.unitMultiplier.Value(), scale.decimals);
  if (end == nullptr) return nullptr;
  const auto length = static_cast<std::size_t>(end - number);
  const std::size_t padding = length < width ? width - length : 0;
  std::memset(at, ' ', kMostPadding);
  std::memcpy(at + padding, number, kFixedTextMax);
  return at + padding + length;
}

// The rare value that no row buffer holds (beyond 2^64 in its unit).
void AppendField(std::string& out, const Real48& value, const TAxisScale& scale, std::size_t width) {
  const std::string number = FormatFixed(value.Value() / scale.unitMultiplier.Value(), scale.decimals);
  if (number.size() < width) out.append(width - number.size(), ' ');
  out.append(number);
}

// Each field may spill its padding and its whole number buffer.
constexpr std::size_t kRowRoom = 2 * (kMostPadding + kFixedTextMax) + 4;
// A row whose numbers fit their fields: 7 + TAB + 10 + CR LF.
constexpr std::size_t kUsualRow = kTimeWidth + kPotentialWidth + 3;

// One line per point, written in place.
void WritePoint(TextWriter& writer, const TDataPoint& p, const TAxisScale& time, const TAxisScale& potential) {
  char* at = WriteField(writer.Room(kRowRoom), p.time, time, kTimeWidth);
  if (at != nullptr) {
    *at++ = '\t';
    at = WriteField(at, p.potential, potential, kPotentialWidth);
  }
  if (at != nullptr) {
    *at++ = '\r';
    *at++ = '\n';
    writer.Wrote(at);
    return;
  }
  std::string row;
  AppendField(row, p.time, time, kTimeWidth);
  row.push_back('\t');
  AppendField(row, p.potential, potential, kPotentialWidth);
  row.append(kLineEnd);
  writer.Append(row);
}

}  // namespace

std::string FormatTextExport(const TMeasurementRecord& record, const TDataPointList& points, const TAxisScale& time,
                             const TAxisScale& potential) {
  return FormatTextExport(record, std::span<const TDataPoint>(points.begin(), points.size()), time, potential);
}

std::string FormatTextExport(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                             const TAxisScale& time, const TAxisScale& potential) {
  std::string out;
  out.reserve(1000 + 20 * points.size());
  AppendLine(out, "Galvotrace");
  AppendLine(out, "Date: ", OneLine(record.description[0].Get()));
  AppendLine(out, "Time: ", OneLine(record.description[1].Get()));
  AppendLine(out, "Name: ", OneLine(record.description[2].Get()));
  AppendLine(out, "Operator: ", OneLine(record.description[3].Get()));
  for (int k = 4; k < TMeasurementRecord::kDescriptionLines; ++k)
    AppendLine(out, OneLine(record.description[static_cast<std::size_t>(k)].Get()));
  AppendLine(out, "Current: ", OneLine(record.current.Get()));
  AppendLine(out, "Period: ", FormatFixed(record.period.Value() * 1000.0L, 1) + " ms");
  AppendLine(out, "");
  AppendLine(out, "Time\tPotential");
  AppendLine(out, "[" + time.unitName + "]\t[" + potential.unitName + "]");
  {
    TextWriter writer(out, out.size() + kUsualRow * points.size() + kRowRoom);
    for (const TDataPoint& p : points) WritePoint(writer, p, time, potential);
  }
  return out;
}

std::uintmax_t EstimateExportSize(std::size_t pointCount) {
  return 19 * static_cast<std::uintmax_t>(pointCount) + 1000;
}

TIoStatus ExportText(const std::filesystem::path& file, const TMeasurementRecord& record, const TDataPointList& points,
                     const TAxisScale& time, const TAxisScale& potential) {
  const std::string text = FormatTextExport(record, points, time, potential);
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return WriteFileSafely(file, std::span<const std::uint8_t>(data, text.size()));
}

}  // namespace galvo
