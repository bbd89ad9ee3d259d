#include "data/TextExport.h"

#include <cstdint>
#include <span>
#include <string_view>

#include "core/Rounding.h"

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
// the left to the width; a longer number is written in full.
void AppendField(std::string& out, const Real48& value, const TAxisScale& scale, std::size_t width) {
  const std::string number = FormatFixed(value.Value() / scale.unitMultiplier.Value(), scale.decimals);
  if (number.size() < width) out.append(width - number.size(), ' ');
  out.append(number);
}

}  // namespace

std::string FormatTextExport(const TMeasurementRecord& record, const TDataPointList& points,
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
  for (const TDataPoint& p : points) {
    AppendField(out, p.time, time, kTimeWidth);
    out.push_back('\t');
    AppendField(out, p.potential, potential, kPotentialWidth);
    out.append(kLineEnd);
  }
  return out;
}

std::uintmax_t EstimateExportSize(std::size_t pointCount) {
  return 19 * static_cast<std::uintmax_t>(pointCount) + 1000;
}

IoStatus ExportText(const std::filesystem::path& file, const TMeasurementRecord& record,
                    const TDataPointList& points, const TAxisScale& time, const TAxisScale& potential) {
  const std::string text = FormatTextExport(record, points, time, potential);
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return WriteFileSafely(file, std::span<const std::uint8_t>(data, text.size()));
}

}  // namespace galvo
