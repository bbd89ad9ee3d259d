#pragma once
// The text export ("*.txt"): CR LF lines of 8-bit text, a 16-line header
// with the description, current and period, then one line per data point:
// time right-aligned in 7 characters, TAB, potential right-aligned in 10,
// both in the units and with the decimals of their axis, so the export shows
// what the graph shows. Always '.' as decimal point, whatever the locale.
// Control characters in the record's texts (line breaks among them) are
// written as blanks, so each text stays one line of the header.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/FileIo.h"
#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "units/AxisScale.h"

namespace galvo {

std::string FormatTextExport(const TMeasurementRecord& record, const TDataPointList& points, const TAxisScale& time,
                             const TAxisScale& potential);
// The same for points that are not in the window's list (a file read by a tool).
std::string FormatTextExport(const TMeasurementRecord& record, std::span<const TDataPoint> points,
                             const TAxisScale& time, const TAxisScale& potential);

// The size the export command compares with the free space before it
// writes: 19 bytes per point plus 1000.
std::uintmax_t EstimateExportSize(std::size_t pointCount);

// Writes the export through WriteFileSafely: a failure to create or write
// the file is returned, and no half-written file is left as if complete.
TIoStatus ExportText(const std::filesystem::path& file, const TMeasurementRecord& record, const TDataPointList& points,
                     const TAxisScale& time, const TAxisScale& potential);

}  // namespace galvo
