#pragma once
// A simulated instrument on a virtual clock, with its settings file and
// owner directory in a private temporary directory, and the switching
// sequence the program uses to start a current.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "drivers/sim/SimulatedInstrument.h"
#include "support/ScratchDirectory.h"

namespace galvo::simtest {

using TempDir = galvo::test::ScratchDirectory;

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Quiet and exact unless a test asks for the imperfections.
inline constexpr const char* kIdeal = "noise = 0\nerrors = no\n";

struct SimBench {
  TempDir dir;
  std::filesystem::path settings = dir.path() / "simulator.conf";
  std::filesystem::path owners = dir.path() / "owners";

  explicit SimBench(const std::string& settingsText) { WriteText(settings, settingsText); }

  std::unique_ptr<SimulatedInstrument> Make(std::uint64_t seed = 1) const {
    SimulatedInstrumentOptions o;
    o.clock = ClockKind::Virtual;
    o.settingsFile = settings;
    o.ownerDirectory = owners;
    o.seed = seed;
    return MakeSimulatedInstrument(o);
  }
};

// The program's order: ranges, output at zero, reset, zero mode, enable,
// measure mode; the setpoint I / full scale then starts the current.
inline void PrepareCurrent(SimulatedInstrument& s, double amperes, double adcVolts = 2.0) {
  s.VornSelectRangeFor(amperes / 2.0);
  s.AdcSelectRangeFor(kPotentialInput, adcVolts);
  s.AdcPrepare();
  s.DacSelectRangeFor(2.0);
  s.DacSetOutput(0.0);
  s.VornReset();
  s.VornZeroMode();
  s.TimersDelay(2.0);
  s.VornEnable();
  s.TimersDelay(2.0);
  s.VornMeasureMode();
  s.VornSetElectrodes(3);
}

inline void StartCurrent(SimulatedInstrument& s, double amperes, double adcVolts = 2.0) {
  PrepareCurrent(s, amperes, adcVolts);
  s.DacSetOutput(amperes / s.VornGetRangeFullScale());
}

inline double Reading(SimulatedInstrument& s) {
  s.AdcStartConversion();
  return s.AdcReadVolts();
}

// The mean of n conversions, converted as the acquisition converts it.
inline double MeanReading(SimulatedInstrument& s, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    s.AdcStartConversion();
    sum += s.AdcReadRaw();
  }
  return s.AdcRawToVolts(sum / n);
}

}  // namespace galvo::simtest
