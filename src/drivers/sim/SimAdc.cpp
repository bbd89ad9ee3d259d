// The ADC module of the simulated instrument. Its ranges are the same on
// every input, so range questions do not depend on the input number, and an
// input number outside 1..4 leaves the input selection as it was.

#include "drivers/sim/Real48Rounding.h"
#include "drivers/sim/SimulatedInstrument.h"

namespace galvo {
namespace {

bool ValidInput(unsigned input) { return input >= kAdcFirstInput && input <= kAdcLastInput; }
bool ValidRange(unsigned range) { return range < kAdcRangeCount; }

}  // namespace

bool SimulatedInstrument::AdcIsReady() {
  RefreshIfChanged();
  return settings_.adcReady;
}

std::string SimulatedInstrument::AdcGetName() { return "Simulated ADC 16 bit"; }
void SimulatedInstrument::AdcSetOwner(const std::string& owner) { SetOwner(kAdc, "adc", owner); }
std::string SimulatedInstrument::AdcGetOwner() { return owners_.Get("adc"); }
std::uint8_t SimulatedInstrument::AdcFirstInput() { return kAdcFirstInput; }
std::uint8_t SimulatedInstrument::AdcLastInput() { return kAdcLastInput; }
std::string SimulatedInstrument::AdcInputName(std::uint8_t input) { return AdcInputTitle(input); }
std::uint8_t SimulatedInstrument::AdcFirstRange() { return 0; }
std::uint8_t SimulatedInstrument::AdcLastRange() { return static_cast<std::uint8_t>(kAdcRangeCount - 1); }

std::string SimulatedInstrument::AdcRangeName(std::uint16_t, std::uint8_t range) {
  return ValidRange(range) ? AdcRanges()[range].name : "";
}

std::string SimulatedInstrument::AdcRangeNameFor(std::uint8_t, double volts) {
  return AdcRanges()[SmallestCovering(AdcRanges(), volts)].name;
}

double SimulatedInstrument::AdcRangeFullScale(std::uint16_t, std::uint8_t range) {
  return ValidRange(range) ? AdcRanges()[range].fullScale : 0.0;
}

void SimulatedInstrument::AdcSelectRange(std::uint8_t input, std::uint8_t range) {
  if (ValidInput(input)) adcInput_ = input;
  if (ValidRange(range)) adcRange_ = range;
}

void SimulatedInstrument::AdcSelectRangeFor(std::uint8_t input, double volts) {
  if (ValidInput(input)) adcInput_ = input;
  adcRange_ = SmallestCovering(AdcRanges(), volts);
}

std::uint16_t SimulatedInstrument::AdcGetInput() { return adcInput_; }
std::uint8_t SimulatedInstrument::AdcGetRange() { return adcRange_; }
void SimulatedInstrument::AdcPrepare() {}

// The sampling loop: no allocation, no lock, no system call but the clock.
void SimulatedInstrument::AdcStartConversion() {
  clock_.Conversion();
  double volts = InputVolts(clock_.Seconds()) * errors_.adcGain[adcRange_] + errors_.adcOffset[adcRange_];
  if (settings_.noise > 0.0) volts += settings_.noise * noise_.Gaussian();
  code_ = VoltsToCode(volts, AdcRanges()[adcRange_].fullScale);
}

std::uint16_t SimulatedInstrument::AdcReadRaw() { return code_; }

double SimulatedInstrument::AdcReadVolts() { return AdcRawToVolts(code_); }

double SimulatedInstrument::AdcRawToVolts(double code) {
  return RoundDoubleToReal48(CodeToVolts(code, AdcRanges()[adcRange_].fullScale));
}

}  // namespace galvo
