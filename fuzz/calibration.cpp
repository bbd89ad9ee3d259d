// The calibration loader, and the table at work: every potential read and
// every current set goes through it, and the corrected setpoint drives the
// instrument's output.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "calib/CalibrationTable.h"
#include "drivers/sim/SimulatedInstrument.h"

using namespace galvo;
using galvo::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = galvo::fuzz::TheScratch().path();
  galvo::fuzz::PutFile(CalibrationFilePath(dir), std::span<const std::uint8_t>(data, size));
  const TCalibrationLoad load = LoadCalibrationTable(dir);
  // A file longer than kSize counts as whole too, and only its first kSize bytes are compared.
  // Once this holds, fromFile means that data has at least kSize bytes, which the byte loop below
  // relies on.
  Require(load.fromFile == (size >= TCalibrationTable::kSize), "a whole table is used, a short file is not");
  Require(load.fromFile || load.table == TCalibrationTable::Neutral(), "a short file leaves the neutral values");
  if (load.fromFile) {
    std::array<std::uint8_t, TCalibrationTable::kSize> bytes{};
    load.table.WriteTo(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) Require(bytes[i] == data[i], "the table holds the bytes read");
  }

  SimulatedInstrumentOptions options;
  options.clock = ClockKind::Virtual;
  options.settingsFile = dir / "simulator.conf";
  options.ownerDirectory = dir / "owners";
  // Built once, with the options of the first call; later inputs drive the same instrument.
  static SimulatedInstrument sim(options);
  static constexpr Extended kReadings[] = {-10.0L, -1.0L, -1e-3L, 0.0L, 2.5e-4L, 1.0L, 10.0L, 1e30L};
  // The table's ranges run from 0 to kRanges - 1, so the loop also tries one index below them and
  // one above.
  for (int range = -1; range <= TCalibrationTable::kRanges; ++range) {
    for (const Extended u : kReadings) {
      CalibratedPotential(load.table, u, range);
      const Real48 setpoint = CurrentSetpoint(load.table, u / 10, range);
      sim.DacSetOutput(static_cast<double>(setpoint.Value()));
      sim.AdcStartConversion();
      sim.AdcReadRaw();
    }
  }
  // The instrument outlives this call, so its output goes back to zero before the next input.
  sim.DacSetOutput(0.0);
  return 0;
}
