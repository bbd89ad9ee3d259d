#include "calib/CalibrationTable.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <span>

namespace galvo {
namespace {

static_assert(offsetof(TCalibrationTable, PotentialOffset) == 192);
static_assert(offsetof(TCalibrationTable, CurrentGain) == 336);

// Results beyond the Real48 range saturate: a driver is always handed a value.
Real48 Corrected(const TCalibrationTable::Group& offsets, const TCalibrationTable::Group& gains, Extended value,
                 int range) {
  if (range < 0 || range >= TCalibrationTable::kRanges) return Real48::FromValueSaturating(value);
  const auto k = static_cast<std::size_t>(range);
  return Real48::FromValueSaturating((value - offsets[k].Value()) * gains[k].Value());
}

}  // namespace

TCalibrationTable TCalibrationTable::Neutral() {
  const Real48 one = *Real48::FromValue(1.0L);
  TCalibrationTable t;  // offsets: Real48 zero
  t.ReservedGainsA.fill(one);
  t.ReservedGainsB.fill(one);
  t.PotentialGain.fill(one);
  t.CurrentGain.fill(one);
  return t;
}

// All Real48 with alignment 1, so the struct's memory is the file layout.
void TCalibrationTable::WriteTo(std::span<std::uint8_t, kSize> out) const { std::memcpy(out.data(), this, kSize); }

TCalibrationTable TCalibrationTable::ReadFrom(std::span<const std::uint8_t, kSize> in) {
  TCalibrationTable t;
  std::memcpy(&t, in.data(), kSize);
  return t;
}

Real48 CalibratedPotential(const TCalibrationTable& table, Extended u, int r) {
  return Corrected(table.PotentialOffset, table.PotentialGain, u, r);
}

Real48 CurrentSetpoint(const TCalibrationTable& table, Extended x, int c) {
  return Corrected(table.CurrentOffset, table.CurrentGain, x, c);
}

std::filesystem::path CalibrationFilePath(const std::filesystem::path& directory) {
  return directory / kCalibrationFileName;
}

TCalibrationLoad LoadCalibrationTable(const std::filesystem::path& directory) {
  TCalibrationLoad result;
  result.table = TCalibrationTable::Neutral();
  const std::filesystem::path file = CalibrationFilePath(directory);
  if (!RegularFileExists(file)) return result;

  const std::string neutral = ". The instrument is used uncalibrated; the file is left as it is.";
  FileRead read = ReadFilePrefix(file, TCalibrationTable::kSize);
  if (!read.status.ok()) {
    result.error = read.status;
    result.problem = "The calibration file could not be read (" + read.status.text + ")" + neutral;
    return result;
  }
  if (read.bytes.size() < TCalibrationTable::kSize) {
    result.problem = file.string() + ": the file is shorter than " + std::to_string(TCalibrationTable::kSize) +
                     " bytes (" + std::to_string(read.bytes.size()) + " bytes)" + neutral;
    return result;
  }
  result.table = TCalibrationTable::ReadFrom(
      std::span<const std::uint8_t, TCalibrationTable::kSize>(read.bytes.data(), TCalibrationTable::kSize));
  result.fromFile = true;
  return result;
}

TIoStatus SaveCalibrationTable(const std::filesystem::path& directory, const TCalibrationTable& table) {
  std::array<std::uint8_t, TCalibrationTable::kSize> bytes{};
  table.WriteTo(bytes);
  return WriteFileSafely(CalibrationFilePath(directory), bytes);
}

}  // namespace galvo
