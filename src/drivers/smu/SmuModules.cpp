// The four modules of the source-measure unit: what the calibrations, the
// module test and a run's set-up ask of it.

#include <algorithm>
#include <cmath>
#include <thread>

#include "drivers/sim/Real48Rounding.h"
#include "drivers/smu/SmuInstrument.h"
#include "drivers/smu/SmuReadings.h"

namespace galvo {

bool SmuInstrument::Command(const std::string& line) {
  if (!link_.Up() || !configured_) return false;
  if (link_.Send(line)) return true;
  problem_ = link_.problem();
  return false;
}

// An SMU has one sense input: every input number reads it, so an input kept
// for a card (Setup > ADC input) still sets the measure range of a run.
std::string SmuInstrument::AdcRangeName(std::uint16_t, std::uint8_t range) {
  if (range >= model_.voltageRanges.size()) return "";
  return "+-" + RangeText(model_.voltageRanges[range], "V");
}

std::string SmuInstrument::AdcRangeNameFor(std::uint8_t input, double volts) {
  return AdcRangeName(input, static_cast<std::uint8_t>(RangeCovering(model_.voltageRanges, volts)));
}

double SmuInstrument::AdcRangeFullScale(std::uint16_t, std::uint8_t range) {
  if (range >= model_.voltageRanges.size()) return 0.0;
  return model_.voltageRanges[range];
}

void SmuInstrument::AdcSelectRange(std::uint8_t, std::uint8_t range) {
  if (range >= model_.voltageRanges.size()) return;
  adcRange_ = range;
  Command(dialect_->MeasureRange(model_.voltageRanges[range]));
}

void SmuInstrument::AdcSelectRangeFor(std::uint8_t input, double volts) {
  AdcSelectRange(input, static_cast<std::uint8_t>(RangeCovering(model_.voltageRanges, volts)));
}

// An SMU cannot ground its input: with the output off (zero mode among
// others) it reads what its own calibration calls zero, which is 0 V.
void SmuInstrument::AdcStartConversion() {
  double volts = 0.0;
  if (outputOn_) {
    const auto reply = link_.Query(dialect_->SpotQuery(), ReadingSeconds(model_, nplc_, autoZero_));
    const auto readings = reply ? ParseReadings(*reply) : std::nullopt;
    if (readings && !readings->empty())
      volts = readings->front().volts;
    else
      problem_ = reply ? "The " + model_.name + " at " + settings_.address + ": a damaged reply to " +
                             dialect_->SpotQuery() + "."
                       : link_.problem();
  }
  volts_ = RoundDoubleToReal48(volts);
  const double fullScale = model_.voltageRanges[adcRange_];
  const double code = std::round((volts / fullScale + 1.0) * 32768.0);
  code_ = static_cast<std::uint16_t>(std::clamp(code, 0.0, 65535.0));
}

double SmuInstrument::AdcRawToVolts(double code) {
  return RoundDoubleToReal48((code / 32768.0 - 1.0) * model_.voltageRanges[adcRange_]);
}

void SmuInstrument::SendLevel() { Command(dialect_->SourceLevel(SourceAmperes(model_, vornRange_, dacVolts_))); }

void SmuInstrument::DacSetOutput(double volts) {
  if (!std::isfinite(volts)) return;
  dacVolts_ = std::clamp(volts, -kDacLimit, kDacLimit);
  SendLevel();
}

std::string SmuInstrument::VornRangeName(std::uint8_t range) {
  if (range >= model_.currentRanges.size()) return "";
  return RangeText(model_.currentRanges[range], "A");
}

double SmuInstrument::VornRangeFullScale(std::uint8_t range) {
  return range < model_.currentRanges.size() ? model_.currentRanges[range] : 0.0;
}

std::string SmuInstrument::VornRangeNameFor(double amperes) {
  return VornRangeName(static_cast<std::uint8_t>(RangeCovering(model_.currentRanges, amperes)));
}

void SmuInstrument::VornSelectRangeFor(double amperes) {
  VornSetRange(static_cast<std::uint8_t>(RangeCovering(model_.currentRanges, amperes)));
}

// The level follows the range (the DAC's volts stay), and is never beyond
// the range it is sent for: a smaller level goes first, a larger one after.
void SmuInstrument::VornSetRange(std::uint8_t range) {
  if (range >= model_.currentRanges.size()) return;
  const bool smaller = model_.currentRanges[range] < model_.currentRanges[vornRange_];
  vornRange_ = range;
  if (smaller) SendLevel();
  Command(dialect_->SourceRange(model_.currentRanges[range]));
  if (!smaller) SendLevel();
}

void SmuInstrument::VornSetElectrodes(std::uint8_t count) {
  if (!VornSupportsElectrodes(count)) return;
  Command(dialect_->RemoteSense(count >= 3));
}

void SmuInstrument::ApplyOutput(bool force) {
  const bool on = enabled_ && switching_ == Switching::Measure && configured_;
  if (on == outputOn_ && !force) return;
  // Off is what is assumed when the link fails: nothing more can be sent.
  outputOn_ = on && Command(dialect_->Output(on));
  if (!on) Command(dialect_->Output(false));
}

void SmuInstrument::VornZeroMode() {
  switching_ = Switching::Zero;
  ApplyOutput(false);
}

void SmuInstrument::VornMeasureMode() {
  switching_ = Switching::Measure;
  ApplyOutput(false);
}

void SmuInstrument::VornEnable() {
  enabled_ = true;
  ApplyOutput(false);
}

void SmuInstrument::VornDisable() {
  enabled_ = false;
  ApplyOutput(false);
}

void SmuInstrument::VornReset() {
  enabled_ = false;
  switching_ = Switching::Reset;
  ApplyOutput(true);
}

void SmuInstrument::TimersSetOwner(std::uint8_t timer, const std::string& owner) {
  if (timer == kTimer) SetOwner(kTimerHeld, slots_.timer, owner);
}

void SmuInstrument::TimersReset(std::uint8_t timer) {
  if (timer == kTimer) timerRunning_ = false;
}

void SmuInstrument::TimersStart(std::uint8_t timer) {
  if (timer != kTimer) return;
  timerRunning_ = true;
  timerStart_ = Clock::now();
}

double SmuInstrument::TimersElapsed(std::uint8_t timer) {
  if (timer != kTimer || !timerRunning_) return 0.0;
  return RoundDoubleToReal48(std::chrono::duration<double>(Clock::now() - timerStart_).count());
}

// Sleeps, and spins only the last 2 ms so the pause ends on time.
void SmuInstrument::TimersDelay(double milliseconds) {
  if (!(milliseconds > 0.0)) return;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double, std::milli>(std::min(milliseconds, 3.6e6)));
  const auto sleepUntil = end - std::chrono::milliseconds(2);
  if (Clock::now() < sleepUntil) std::this_thread::sleep_until(sleepUntil);
  while (Clock::now() < end) {
  }
}

}  // namespace galvo
