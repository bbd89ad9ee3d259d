// The DAC module of the simulated instrument: 16 bit on its output range,
// wired to the galvanostat's current input. Its calibration index is the
// galvanostat's current range, because the current errors it has to correct
// belong to that range.

#include "drivers/sim/SimulatedInstrument.h"

namespace galvo {
namespace {

// What the converter really puts out for a requested voltage.
double Produced(double volts, std::uint8_t range) {
  const double fullScale = DacRanges()[range].fullScale;
  return CodeToVolts(VoltsToCode(volts, fullScale), fullScale);
}

}  // namespace

bool SimulatedInstrument::DacIsReady() {
  RefreshIfChanged();
  return settings_.dacReady;
}

std::string SimulatedInstrument::DacGetName() { return "Simulated DAC 16 bit"; }
void SimulatedInstrument::DacSetOwner(const std::string& owner) { SetOwner(kDac, "dac", owner); }
std::string SimulatedInstrument::DacGetOwner() { return owners_.Get("dac"); }

// The output keeps its voltage across a range change, as far as the new
// range holds it.
void SimulatedInstrument::DacSelectRangeFor(double volts) {
  dacRange_ = SmallestCovering(DacRanges(), volts);
  dacVolts_ = Produced(dacVolts_, dacRange_);
  UpdateCurrent();
}

std::uint8_t SimulatedInstrument::DacGetRange() { return vornRange_; }

void SimulatedInstrument::DacSetOutput(double volts) {
  dacVolts_ = Produced(volts, dacRange_);
  UpdateCurrent();
}

std::string SimulatedInstrument::DacRangeNameFor(double volts) {
  return DacRanges()[SmallestCovering(DacRanges(), volts)].name;
}

}  // namespace galvo
