#include "K2400Instrument.h"

#include <algorithm>
#include <cmath>

#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

// The timing of the source-delay-measure cycle, from the manual's appendix on
// speed (source current, one function measured).
constexpr double kTriggerLatency = 225e-6;
constexpr double kSourceConfiguration = 50e-6;
constexpr double kConversionOverhead = 185e-6;
constexpr double kFirmwareOverhead = 640e-6;
constexpr double kFirmwareOverheadAutoZero = 2.15e-3;
constexpr double kFirmwareOverheadSourceVoltage = 300e-6;
constexpr double kFirmwareOverheadSourceVoltageAutoZero = 1.8e-3;
constexpr double kAutoDelay = 100e-6;

// The status word's bits (the manual's STATus element).
constexpr long kFrontTerminals = 1L << 2;
constexpr long kCompliance = 1L << 3;
constexpr long kMeasuringVoltage = 1L << 11;
constexpr long kMeasuringCurrent = 1L << 12;
constexpr long kMeasuringResistance = 1L << 13;
constexpr long kSourcingVoltage = 1L << 14;
constexpr long kSourcingCurrent = 1L << 15;
constexpr long kRemoteSense = 1L << 22;

// The measurement event register's bits.
constexpr int kReadingAvailable = 1 << 7;
constexpr int kBufferAvailable = 1 << 8;
constexpr int kBufferFull = 1 << 9;

constexpr int kVoltElement = 1, kCurrElement = 2, kResElement = 4, kTimeElement = 8, kStatElement = 16;

bool Is(const std::vector<TMnemonic>& header, std::initializer_list<std::string_view> words) {
  if (header.size() != words.size()) return false;
  std::size_t i = 0;
  for (std::string_view word : words) {
    if (!KeywordMatches(header[i++].word, word)) return false;
  }
  return true;
}

}  // namespace

K2400Instrument::K2400Instrument(const TSimOptions& options, ClockMode clock) : InstrumentCore(options, clock) {
  AddSourceCommands();
  AddSenseCommands();
  AddSystemCommands();
  AddTriggerCommands();
  AddReadingCommands();
  AddTraceCommands();
  Reset();
}

void K2400Instrument::Reset() {
  const bool wasOn = terminals_.On();
  settings_ = TK2400Settings{};
  if (wasOn) terminals_.SwitchOff(Now());
  terminals_.SetLevel(Now(), 0.0);
  freshPulse_ = true;
}

bool K2400Instrument::Urgent(const std::vector<TMnemonic>& header, std::string_view common) const {
  if (!common.empty()) return common == "*RST" || common == "*RCL" || common == "*TRG";
  return Is(header, {"ABORt"}) || Is(header, {"SYSTem", "PRESet"});
}

bool K2400Instrument::HoldsWhileBusy(const std::vector<TMnemonic>& header, std::string_view common) const {
  return !Urgent(header, common);
}

int K2400Instrument::StatusByteBits() { return (measurementEvents_ & settings_.measurementEnable) != 0 ? 1 : 0; }

TSweepPlan K2400Instrument::Plan() const {
  const double conversion = settings_.nplc / options_.lineFrequency + kConversionOverhead;
  const int conversions = settings_.autoZero ? 3 : 1;
  const double delay = settings_.sourceDelay + (settings_.sourceDelayAuto ? kAutoDelay : 0.0);
  TSweepPlan plan;
  plan.arm = settings_.arm;
  plan.trigger = settings_.trigger;
  plan.latency = kTriggerLatency;
  plan.sourceToReading = kSourceConfiguration + delay + conversions * conversion;
  if (settings_.sourceCurrent)
    plan.afterReading = settings_.autoZero ? kFirmwareOverheadAutoZero : kFirmwareOverhead;
  else
    plan.afterReading = settings_.autoZero ? kFirmwareOverheadSourceVoltageAutoZero : kFirmwareOverheadSourceVoltage;
  return plan;
}

bool K2400Instrument::StartSweep(TCall& call) {
  if (engine_.Running()) {
    call.Fail(-213);
    return false;
  }
  if (!settings_.autoOff && !terminals_.On()) {
    call.Fail(803);
    return false;
  }
  if (settings_.currentList && settings_.sourceCurrent) {
    // Its manual: arm count x trigger count at least the list's length.
    const long cycles = settings_.arm.count * settings_.trigger.count;
    if (settings_.list.empty() || (cycles > 0 && cycles < static_cast<long>(settings_.list.size()))) {
      call.Fail(-221);
      return false;
    }
  }
  lastSweep_.clear();
  listNext_ = 0;
  if (settings_.timeResetAuto) timeZero_ = Now();
  engine_.Start(Now(), Plan());
  return true;
}

double K2400Instrument::NextLevel() {
  if (settings_.list.empty()) return settings_.currentLevel;
  const double level = settings_.list[listNext_++ % settings_.list.size()];
  // FIXed ranging keeps the range the sweep began on, at most its 105 %.
  if (settings_.sweepRanging != 2) return level;
  const double most = 1.05 * settings_.currentRange;
  return std::clamp(level, -most, most);
}

void K2400Instrument::BackToBias(double seconds) {
  if (settings_.currentList && settings_.sourceCurrent) terminals_.SetLevel(seconds, settings_.currentLevel);
}

void K2400Instrument::SourceStart(double seconds) {
  if (settings_.sourceCurrent && settings_.currentList) terminals_.SetLevel(seconds, NextLevel());
  if (settings_.autoOff && !terminals_.On()) {
    terminals_.SwitchOn(seconds, freshPulse_);
    freshPulse_ = false;
  }
}

TReading K2400Instrument::Measure(double seconds) {
  TReading reading;
  reading.seconds = seconds - timeZero_;
  reading.status = (settings_.frontTerminals ? kFrontTerminals : 0) | (settings_.remoteSense ? kRemoteSense : 0) |
                   (settings_.senseVoltage ? kMeasuringVoltage : 0) | (settings_.senseCurrent ? kMeasuringCurrent : 0) |
                   (settings_.senseResistance ? kMeasuringResistance : 0) |
                   (settings_.sourceCurrent ? kSourcingCurrent : kSourcingVoltage);
  tripped_ = false;
  if (settings_.sourceCurrent) {
    reading.source = terminals_.Level();
    double volts = terminals_.On() ? terminals_.Voltage(seconds) : 0.0;
    const double range = settings_.measureAutoRange ? RangeFor(facts_.voltageRanges, volts) : settings_.measureRange;
    volts += Noise(range * 5e-6);
    if (std::fabs(volts) >= settings_.voltageCompliance) {
      volts = std::copysign(settings_.voltageCompliance, volts);
      tripped_ = true;
      reading.status |= kCompliance;
    }
    reading.amps = terminals_.Level();
    if (settings_.senseVoltage) reading.volts = volts;
    if (settings_.senseResistance && reading.amps != 0.0) reading.ohms = volts / reading.amps;
  } else {
    // The cell is driven by current only: under a voltage source it draws
    // nothing; a resistor follows Ohm's law up to the current compliance.
    reading.source = settings_.voltageLevel;
    reading.volts = settings_.voltageLevel;
    double amps = terminals_.On() && terminals_.Resistive() && terminals_.Ohms() > 0.0
                      ? settings_.voltageLevel / terminals_.Ohms()
                      : 0.0;
    if (std::fabs(amps) >= settings_.currentCompliance) {
      amps = std::copysign(settings_.currentCompliance, amps);
      tripped_ = true;
      reading.status |= kCompliance;
    }
    if (settings_.senseCurrent) reading.amps = amps;
    if (settings_.senseResistance && amps != 0.0) reading.ohms = reading.volts / amps;
  }
  return reading;
}

void K2400Instrument::Reading(double seconds) {
  const TReading reading = Measure(seconds);
  KeepReading(lastSweep_, reading);
  measurementEvents_ |= kReadingAvailable;
  if (settings_.bufferNext) {
    buffer_.push_back(reading);
    measurementEvents_ |= kBufferAvailable;
    if (static_cast<int>(buffer_.size()) >= settings_.bufferPoints) {
      settings_.bufferNext = false;
      measurementEvents_ |= kBufferFull;
    }
  }
  NoteReading(ParseDecimal(Nr3(reading.volts)).value_or(reading.volts));
  if (settings_.autoOff && !settings_.autoOffTriggerCount) terminals_.SwitchOff(seconds);
}

void K2400Instrument::CycleEnd(double seconds, bool lastOfTriggerLayer) {
  if (settings_.autoOff && settings_.autoOffTriggerCount && lastOfTriggerLayer) terminals_.SwitchOff(seconds);
}

void K2400Instrument::Finished(double seconds) {
  if (settings_.autoOff) terminals_.SwitchOff(seconds);
  BackToBias(seconds);
}

std::string K2400Instrument::Format(const TReading& reading, double timeOrigin) const {
  std::vector<std::string> parts;
  if (settings_.elements & kVoltElement) parts.push_back(Nr3(reading.volts));
  if (settings_.elements & kCurrElement) parts.push_back(Nr3(reading.amps));
  if (settings_.elements & kResElement) parts.push_back(Nr3(reading.ohms));
  if (settings_.elements & kTimeElement) parts.push_back(Nr3(reading.seconds - timeOrigin));
  if (settings_.elements & kStatElement) parts.push_back(Nr3(static_cast<double>(reading.status)));
  return Join(parts, ',');
}

std::string K2400Instrument::FormatAll(const std::vector<TReading>& readings, bool buffer) const {
  std::vector<std::string> parts;
  double previous = readings.empty() ? 0.0 : readings.front().seconds;
  for (const TReading& reading : readings) {
    // In the buffer, time counts from its first reading (ABSolute) or from
    // the reading before (DELTa).
    const double origin = !buffer ? 0.0 : (settings_.bufferDelta ? previous : readings.front().seconds);
    parts.push_back(Format(reading, origin));
    previous = reading.seconds;
  }
  return Join(parts, ',');
}

void K2400Instrument::ReadAndAnswer(TCall& call) {
  if (!Resumed()) {
    if (settings_.arm.count <= 0) {
      call.Fail(830);
      return;
    }
    if (!StartSweep(call)) return;
  }
  if (engine_.Running()) {
    call.park = true;
    return;
  }
  call.Reply(FormatAll(lastSweep_, false));
}

void K2400Instrument::SwitchOutput(bool on) {
  if (on) {
    terminals_.SwitchOn(Now(), true);
    freshPulse_ = false;
  } else {
    terminals_.SwitchOff(Now());
    freshPulse_ = true;
  }
}

bool K2400Instrument::StorageActive(TCall& call) const {
  if (!settings_.bufferNext) return false;
  call.Fail(800);
  return true;
}

}  // namespace galvo::smusim
