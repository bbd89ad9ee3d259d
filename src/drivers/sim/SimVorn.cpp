// The VORN galvanostat of the simulated instrument. Current flows through
// the load only while it is enabled in measure mode; zero mode grounds the
// potential input for the zero point of the potential calibration; reset
// disconnects the load, which then relaxes at open circuit.

#include "drivers/sim/SimulatedInstrument.h"

namespace galvo {
namespace {

bool ValidRange(unsigned range) { return range < kVornRangeCount; }

}  // namespace

bool SimulatedInstrument::VornIsReady() {
  RefreshIfChanged();
  return settings_.vornReady;
}

std::string SimulatedInstrument::VornGetName() { return "Simulated VORN"; }
void SimulatedInstrument::VornSetOwner(const std::string& owner) { SetOwner(kVorn, "vorn", owner); }
std::string SimulatedInstrument::VornGetOwner() { return owners_.Get("vorn"); }

bool SimulatedInstrument::VornSupportsElectrodes(std::uint8_t count) {
  RefreshIfChanged();
  return settings_.SupportsElectrodes(count);
}

void SimulatedInstrument::VornSetElectrodes(std::uint8_t count) {
  if (settings_.SupportsElectrodes(count)) electrodes_ = count;
}

void SimulatedInstrument::VornSelectRangeFor(double amperes) {
  vornRange_ = SmallestCovering(VornRanges(), amperes);
  UpdateCurrent();
}

void SimulatedInstrument::VornSetRange(std::uint8_t range) {
  if (!ValidRange(range)) return;
  vornRange_ = range;
  UpdateCurrent();
}

std::uint8_t SimulatedInstrument::VornGetRange() { return vornRange_; }
double SimulatedInstrument::VornGetRangeFullScale() { return VornRanges()[vornRange_].fullScale; }

std::string SimulatedInstrument::VornRangeNameFor(double amperes) {
  return VornRanges()[SmallestCovering(VornRanges(), amperes)].name;
}

std::uint8_t SimulatedInstrument::VornFirstRange() { return 0; }
std::uint8_t SimulatedInstrument::VornLastRange() { return static_cast<std::uint8_t>(kVornRangeCount - 1); }

std::string SimulatedInstrument::VornRangeName(std::uint8_t range) {
  return ValidRange(range) ? VornRanges()[range].name : "";
}

double SimulatedInstrument::VornRangeFullScale(std::uint8_t range) {
  return ValidRange(range) ? VornRanges()[range].fullScale : 0.0;
}

void SimulatedInstrument::VornZeroMode() {
  switching_ = Switching::Zero;
  UpdateCurrent();
}

void SimulatedInstrument::VornMeasureMode() {
  switching_ = Switching::Measure;
  UpdateCurrent();
}

void SimulatedInstrument::VornEnable() {
  enabled_ = true;
  UpdateCurrent();
}

void SimulatedInstrument::VornDisable() {
  enabled_ = false;
  UpdateCurrent();
}

// Every output set-up starts here, so this is where a reference resistor
// swapped in the settings file while a calibration dialog is open comes in.
void SimulatedInstrument::VornReset() {
  switching_ = Switching::Reset;
  enabled_ = false;
  UpdateCurrent();
  ReloadIfChanged();
}

}  // namespace galvo
