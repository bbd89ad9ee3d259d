#pragma once
// The simulated instrument's own imperfections, fixed by its seed like the
// trimming of a real unit: an offset and a gain per ADC range and per
// current range. Calibration exists to measure and undo exactly these.

#include <array>
#include <cstdint>

#include "drivers/sim/RangeTables.h"

namespace galvo {

struct InstrumentErrors {
  // reading = true volts * adcGain[r] + adcOffset[r] (volts)
  std::array<double, kAdcRangeCount> adcOffset{};
  std::array<double, kAdcRangeCount> adcGain{};
  // flowing current = full scale * (currentGain[c] * DAC volts + currentOffset[c])
  std::array<double, kVornRangeCount> currentOffset{};
  std::array<double, kVornRangeCount> currentGain{};

  // Offsets 0, gains 1.
  static InstrumentErrors Ideal();
  // ADC offsets 0.1 .. 1 mV and current offsets 0.02 .. 0.2 % of full
  // scale, either sign; gains within 0.995 .. 1.005.
  static InstrumentErrors FromSeed(std::uint64_t seed);
};

}  // namespace galvo
