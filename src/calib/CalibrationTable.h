#pragma once
// The offset and gain corrections of the instrument, one pair per ADC
// potential range and one per current range, kept in "vorn.cal": the file
// is exactly this 384-byte record.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/FileIo.h"
#include "core/Real48.h"

namespace galvo {

struct TCalibrationTable {
  static constexpr std::size_t kSize = 384;
  static constexpr int kRanges = 8;
  using Group = std::array<Real48, kRanges>;  // entry k at 6 k within its group

  // The reserved groups are never applied; they are carried as read.
  Group ReservedOffsetsA;  // 0
  Group ReservedGainsA;    // 48
  Group ReservedOffsetsB;  // 96
  Group ReservedGainsB;    // 144
  Group PotentialOffset;   // 192, volts, by ADC range index
  Group PotentialGain;     // 240, by ADC range index
  Group CurrentOffset;     // 288, fraction of full-scale current (DAC volts), by current range index
  Group CurrentGain;       // 336, by current range index

  // Offsets 0.0 and gains 1.0: the readings and setpoints pass unchanged.
  static TCalibrationTable Neutral();

  void WriteTo(std::span<std::uint8_t, kSize> out) const;
  static TCalibrationTable ReadFrom(std::span<const std::uint8_t, kSize> in);

  friend bool operator==(const TCalibrationTable&, const TCalibrationTable&) = default;
};
static_assert(sizeof(TCalibrationTable) == TCalibrationTable::kSize);
static_assert(alignof(TCalibrationTable) == 1);

// (u - PotentialOffset[r]) * PotentialGain[r], rounded to Real48: the
// potential of a data point from the mean raw reading u (volts) on ADC range
// r. A range the table has no entry for (outside 0..7) is not corrected.
Real48 CalibratedPotential(const TCalibrationTable& table, Extended u, int r);

// (x - CurrentOffset[c]) * CurrentGain[c], rounded to Real48: the DAC output
// for the requested fraction x of the full-scale current on current range c.
// A range outside 0..7 is not corrected.
Real48 CurrentSetpoint(const TCalibrationTable& table, Extended x, int c);

// The file, in the start directory: read once at start-up; written only
// after a calibration, when the user agrees.
inline constexpr const char* kCalibrationFileName = "vorn.cal";

struct TCalibrationLoad {
  TCalibrationTable table;
  bool fromFile = false;  // false: neutral values
  TIoStatus error;        // the system's failure when the file could not be read
  // Empty, or a text for the user: the file is there but could not be used,
  // so the neutral values are in force.
  std::string problem;
};

std::filesystem::path CalibrationFilePath(const std::filesystem::path& directory);

// The first 384 bytes of "vorn.cal" in this directory only (later bytes are
// ignored). No such regular file: neutral values, silently. A file that
// cannot be read or is shorter than one record: neutral values, the file left
// as it is, and the failure in `problem`.
TCalibrationLoad LoadCalibrationTable(const std::filesystem::path& directory);

// Replaces "vorn.cal" in this directory with exactly the 384 bytes of the
// table. A failure leaves the previous file as it was.
TIoStatus SaveCalibrationTable(const std::filesystem::path& directory, const TCalibrationTable& table);

}  // namespace galvo
