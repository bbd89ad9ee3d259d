#pragma once
// The simulated modules' range tables and the rules the program relies on:
// a range chosen "for" a value is the smallest one that still covers it, so
// naming and selecting always agree; raw codes are 16-bit offset binary.

#include <array>
#include <cstdint>
#include <span>

namespace galvo {

struct RangeEntry {
  const char* name;
  double fullScale;  // a Real48 value: volts or amperes
};

// ADC inputs 1..4: 1 monitors the galvanostat current (1 V at full scale),
// 2 is the electrode potential, 3 and 4 are free (grounded).
inline constexpr std::uint8_t kAdcFirstInput = 1;
inline constexpr std::uint8_t kAdcLastInput = 4;
inline constexpr std::uint8_t kCurrentMonitorInput = 1;
inline constexpr std::uint8_t kPotentialInput = 2;
const char* AdcInputTitle(std::uint8_t input);  // "" outside 1..4

// ADC ranges, index 0..6, the same on every input.
std::span<const RangeEntry> AdcRanges();
// DAC output ranges, index 0..3.
std::span<const RangeEntry> DacRanges();
// Galvanostat current ranges, number 0..7: 0 is 100 mA, 7 is 10 nA.
std::span<const RangeEntry> VornRanges();

inline constexpr std::size_t kAdcRangeCount = 7;
inline constexpr std::size_t kDacRangeCount = 4;
inline constexpr std::size_t kVornRangeCount = 8;

// The smallest range whose full scale is at least |value| (value first
// rounded to Real48, as the callers pass it); the largest when none is; the
// largest for NaN.
std::uint8_t SmallestCovering(std::span<const RangeEntry> table, double value);

// Offset binary on a range of full scale fs: code = round((v / fs + 1) * 32768),
// kept within 0..65535.
std::uint16_t VoltsToCode(double volts, double fullScale);
// The inverse, for a code or a fractional mean of codes.
double CodeToVolts(double code, double fullScale);

}  // namespace galvo
