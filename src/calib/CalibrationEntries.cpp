/*
 * Converts calibration entries between 6-byte reals and field text. Text beyond `limit` is cut off
 * before parsing, not refused: with 19, a 22-digit entry is read from its first 19 digits.
 */
#include "calib/CalibrationEntries.h"

#include "core/NumberText.h"
#include "core/Rounding.h"

namespace galvo {

std::string EntryText(const Real48& entry) { return FormatFixed(entry.Value(), 6); }

std::optional<Extended> ReadFieldNumber(std::string_view text, std::size_t limit) {
  return ParseDecimal(text.substr(0, limit));
}

std::optional<Real48> ReadEntry(std::string_view text, std::size_t limit) {
  const std::optional<Extended> number = ReadFieldNumber(text, limit);
  if (!number) return std::nullopt;
  return Real48::FromValue(*number);
}

}  // namespace galvo
