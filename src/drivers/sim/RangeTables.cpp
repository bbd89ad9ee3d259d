/*
 * Holds the full scales of the three range tables and converts between volts and 16-bit converter
 * codes. The tables pass through Real48 rounding as they are built, and SmallestCovering rounds
 * the requested value the same way, so a request for exactly 0.1 V meets an equal entry instead of
 * slipping to the next range.
 */
#include "drivers/sim/RangeTables.h"

#include <cmath>

#include "drivers/sim/Real48Rounding.h"

namespace galvo {
namespace {

// Full scales are written as decimals but must be the Real48 values the
// program stores and compares, so they are rounded once here.
template <std::size_t N>
std::array<RangeEntry, N> Rounded(std::array<RangeEntry, N> table) {
  for (auto& e : table) e.fullScale = RoundDoubleToReal48(e.fullScale);
  return table;
}

const std::array<RangeEntry, kAdcRangeCount> kAdc = Rounded<kAdcRangeCount>({{
    {"+-100 mV", 0.1},
    {"+-200 mV", 0.2},
    {"+-500 mV", 0.5},
    {"+-1 V", 1.0},
    {"+-2 V", 2.0},
    {"+-5 V", 5.0},
    {"+-10 V", 10.0},
}});

const std::array<RangeEntry, kDacRangeCount> kDac = Rounded<kDacRangeCount>({{
    {"+-1.25 V", 1.25},
    {"+-2.5 V", 2.5},
    {"+-5 V", 5.0},
    {"+-10 V", 10.0},
}});

const std::array<RangeEntry, kVornRangeCount> kVorn = Rounded<kVornRangeCount>({{
    {"100 mA", 1e-1},
    {"10 mA", 1e-2},
    {"1 mA", 1e-3},
    {"100 uA", 1e-4},
    {"10 uA", 1e-5},
    {"1 uA", 1e-6},
    {"100 nA", 1e-7},
    {"10 nA", 1e-8},
}});

}  // namespace

const char* AdcInputTitle(std::uint8_t input) {
  switch (input) {
    case 1: return "Input 1 (I monitor)";
    case 2: return "Input 2 (E)";
    case 3: return "Input 3";
    case 4: return "Input 4";
    default: return "";
  }
}

std::span<const RangeEntry> AdcRanges() { return kAdc; }
std::span<const RangeEntry> DacRanges() { return kDac; }
std::span<const RangeEntry> VornRanges() { return kVorn; }

std::uint8_t SmallestCovering(std::span<const RangeEntry> table, double value) {
  const double need = std::fabs(RoundDoubleToReal48(value));
  std::size_t best = table.size();
  // No order is assumed, since the ADC table ascends and the current table descends. With 0.003 A
  // the 10 mA entry wins, index 1. For NaN each comparison with need fails, best stays at
  // table.size() and the largest is returned.
  std::size_t largest = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].fullScale > table[largest].fullScale) largest = i;
    if (table[i].fullScale >= need && (best == table.size() || table[i].fullScale < table[best].fullScale)) best = i;
  }
  return static_cast<std::uint8_t>(best == table.size() ? largest : best);
}

std::uint16_t VoltsToCode(double volts, double fullScale) {
  // The added 0.5 makes the later truncation round to nearest: 5 V on a 10 V scale gives 49152.5,
  // hence code 49152.
  const double x = (volts / fullScale + 1.0) * 32768.0 + 0.5;
  if (!(x >= 1.0)) return 0;  // NaN too: a converter has no code for it
  // Positive full scale works out at 65536.5, one step past the top code, so it is held here
  // before the cast could overflow.
  if (x >= 65535.0) return 65535;
  return static_cast<std::uint16_t>(x);  // truncating a positive value rounds down
}

double CodeToVolts(double code, double fullScale) { return (code / 32768.0 - 1.0) * fullScale; }

}  // namespace galvo
