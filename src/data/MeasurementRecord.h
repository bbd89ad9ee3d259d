#pragma once
// The 751-byte block of measurement parameters: axis ranges, current, period
// and ten description lines. Stored byte for byte in the configuration file
// and in the data file, so this layout is part of both formats.

#include <array>
#include <cstdint>
#include <span>

#include "core/FixedText.h"
#include "core/Real48.h"

namespace galvo {

struct TMeasurementRecord {
  static constexpr std::size_t kSize = 751;
  static constexpr int kDescriptionLines = 10;

  FixedText<21> timeMin;                                     // offset 0
  FixedText<21> timeMax;                                     // 21
  FixedText<21> potentialMin;                                // 42
  FixedText<21> potentialMax;                                // 63
  FixedText<21> current;                                     // 84
  Real48 period;                                             // 105, seconds
  std::array<FixedText<64>, kDescriptionLines> description;  // 111 + 64 k

  static TMeasurementRecord Default();

  void WriteTo(std::span<std::uint8_t, kSize> out) const;
  static TMeasurementRecord ReadFrom(std::span<const std::uint8_t, kSize> in);

  friend bool operator==(const TMeasurementRecord&, const TMeasurementRecord&) = default;
};
static_assert(sizeof(TMeasurementRecord) == TMeasurementRecord::kSize);
static_assert(alignof(TMeasurementRecord) == 1);

}  // namespace galvo
