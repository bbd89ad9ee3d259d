#include "data/RecordTexts.h"

#include "core/Cp1252.h"

namespace galvo {

std::array<TRecordText, kRecordTextCount> NamedRecordTexts(const TMeasurementRecord& r) {
  auto line = [&](std::size_t k) { return Cp1252ToUtf8(r.description[k].Get()); };
  return {{
      {"date", line(0)},
      {"time", line(1)},
      {"name", line(2)},
      {"operator", line(3)},
      {"description_4", line(4)},
      {"description_5", line(5)},
      {"description_6", line(6)},
      {"description_7", line(7)},
      {"description_8", line(8)},
      {"description_9", line(9)},
      {"current", Cp1252ToUtf8(r.current.Get())},
      {"time_min", Cp1252ToUtf8(r.timeMin.Get())},
      {"time_max", Cp1252ToUtf8(r.timeMax.Get())},
      {"potential_min", Cp1252ToUtf8(r.potentialMin.Get())},
      {"potential_max", Cp1252ToUtf8(r.potentialMax.Get())},
  }};
}

}  // namespace galvo
