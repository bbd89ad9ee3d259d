#pragma once
// The measurement record's texts under the names the script formats (CSV,
// JSON) give them, converted from the record's Windows-1252 to UTF-8. The
// names and their order are part of those formats:
//
//   date, time, name, operator        description lines 0 to 3
//   description_4 ... description_9   the free description lines
//   current                           the current text, as typed ("1 uA")
//   time_min, time_max                the time axis texts ("0", "100 s")
//   potential_min, potential_max      the potential axis texts ("-1", "1 V")
//
// The sampling period is a number, not a text; the formats write it in
// seconds as "period_s".

#include <array>
#include <string>
#include <string_view>

#include "data/MeasurementRecord.h"

namespace galvo {

struct TRecordText {
  std::string_view name;
  std::string value;  // UTF-8
};

inline constexpr std::size_t kRecordTextCount = 15;

std::array<TRecordText, kRecordTextCount> NamedRecordTexts(const TMeasurementRecord& record);

}  // namespace galvo
