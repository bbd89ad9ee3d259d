/*
 * Builds, copies and updates the configuration image. Reading and writing copy the struct's memory
 * whole, so the asserted offsets guard the file format: a field that moved would change the
 * meaning of files already stored.
 */
#include "config/ConfigRecord.h"

#include <cstddef>
#include <cstring>

namespace galvo {

static_assert(offsetof(TConfigRecord, methodNames) == 7510);
static_assert(offsetof(TConfigRecord, lastMethodIndex) == 7720);
static_assert(offsetof(TConfigRecord, currentMethodIndex) == 7721);
static_assert(offsetof(TConfigRecord, settings) == 7722);

TConfigRecord TConfigRecord::Default() {
  TConfigRecord c;
  // All ten slots are filled, but both indexes keep their initial 0, so only slot 0 counts as a
  // method.
  c.methods.fill(TMeasurementRecord::Default());
  c.methodNames[0].Set("Standard");
  c.settings = TSettingsRecord::Default();
  return c;
}

// The struct is all bytes with alignment 1, so its memory is the file layout.
void TConfigRecord::WriteTo(std::span<std::uint8_t, kSize> out) const { std::memcpy(out.data(), this, kSize); }

// Takes the bytes as they are; the indexes need checking before they address a slot.
TConfigRecord TConfigRecord::ReadFrom(std::span<const std::uint8_t, kSize> in) {
  TConfigRecord c;
  std::memcpy(&c, in.data(), kSize);
  return c;
}

bool StoreRecordInMethod(TConfigRecord& image, const TMeasurementRecord& current) {
  if (image.currentMethodIndex > TConfigRecord::kMaxMethodIndex) return false;
  image.methods[image.currentMethodIndex] = current;
  return true;
}

}  // namespace galvo
