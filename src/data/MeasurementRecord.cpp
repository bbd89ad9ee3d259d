/*
 * Fills a record with starting values and copies it to and from its stored bytes in one piece,
 * without converting fields.
 */
#include "data/MeasurementRecord.h"

#include <cstddef>
#include <cstring>

namespace galvo {

// Pins the layout at compile time: four 21-byte texts put current at 84, and the 6-byte period
// runs from 105 to 111.
static_assert(offsetof(TMeasurementRecord, timeMax) == 21);
static_assert(offsetof(TMeasurementRecord, current) == 84);
static_assert(offsetof(TMeasurementRecord, period) == 105);
static_assert(offsetof(TMeasurementRecord, description) == 111);

TMeasurementRecord TMeasurementRecord::Default() {
  TMeasurementRecord r;
  r.timeMin.Set("0");
  r.timeMax.Set("100 s");
  r.potentialMin.Set("-1");
  r.potentialMax.Set("1 V");
  r.current.Set("1 uA");
  r.period = *Real48::FromValue(0.01L);
  return r;
}

// The struct is all bytes with alignment 1, so its memory is the file layout.
void TMeasurementRecord::WriteTo(std::span<std::uint8_t, kSize> out) const { std::memcpy(out.data(), this, kSize); }

TMeasurementRecord TMeasurementRecord::ReadFrom(std::span<const std::uint8_t, kSize> in) {
  TMeasurementRecord r;
  std::memcpy(&r, in.data(), kSize);
  return r;
}

}  // namespace galvo
