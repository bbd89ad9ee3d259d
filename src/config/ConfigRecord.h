#pragma once
// The 7956-byte image of "galvtrac.ini": the ten stored methods, their names,
// the two method indexes and the stored settings. No header, no version; the
// file is exactly this record.

#include <array>
#include <cstdint>
#include <span>

#include "config/SettingsRecord.h"
#include "core/FixedText.h"
#include "data/MeasurementRecord.h"

namespace galvo {

struct TConfigRecord {
  static constexpr std::size_t kSize = 7956;
  static constexpr int kMethods = 10;
  static constexpr std::uint8_t kMaxMethodIndex = kMethods - 1;

  std::array<TMeasurementRecord, kMethods> methods;  // 0, method k at 751 k
  std::array<FixedText<21>, kMethods> methodNames;   // 7510, name k at 7510 + 21 k
  std::uint8_t lastMethodIndex = 0;                  // 7720: number of methods - 1
  std::uint8_t currentMethodIndex = 0;               // 7721: 0 .. lastMethodIndex
  TSettingsRecord settings;                          // 7722: the stored copy

  // The image built when there is no configuration file: every slot holds the
  // default record, one method named "Standard", default settings.
  static TConfigRecord Default();

  // Both indexes can be used to address methods (a file may hold anything).
  bool IndexesValid() const { return lastMethodIndex <= kMaxMethodIndex && currentMethodIndex <= lastMethodIndex; }

  void WriteTo(std::span<std::uint8_t, kSize> out) const;
  static TConfigRecord ReadFrom(std::span<const std::uint8_t, kSize> in);

  friend bool operator==(const TConfigRecord&, const TConfigRecord&) = default;
};
static_assert(sizeof(TConfigRecord) == TConfigRecord::kSize);
static_assert(alignof(TConfigRecord) == 1);

// Copies the whole current record into the slot of the current method, so the
// current method always mirrors what the window shows. Every command that
// edits the current record ends with it. An index that addresses no slot
// changes nothing and gives false.
bool StoreRecordInMethod(TConfigRecord& image, const TMeasurementRecord& current);

}  // namespace galvo
