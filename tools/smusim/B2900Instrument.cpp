#include "B2900Instrument.h"

#include <algorithm>
#include <cmath>

#include "ScpiParam.h"

namespace galvo::smusim {
namespace {

// The status data's bits (the command reference's table of them).
constexpr long kCurrentSource = 1L << 0;
constexpr long kCompliance = 1L << 1;

TReading NotMeasured() {
  TReading reading;
  reading.seconds = reading.source = kNotANumber;
  reading.status = 0;
  return reading;
}

bool StartsWith(const std::vector<TMnemonic>& header, std::string_view word) {
  return !header.empty() && KeywordMatches(header.front().word, word);
}

}  // namespace

B2900Instrument::B2900Instrument(const TSimOptions& options, ClockMode clock) : InstrumentCore(options, clock) {
  AddSourceCommands();
  AddSenseCommands();
  AddTriggerCommands();
  AddReadingCommands();
  AddTraceCommands();
  AddSystemCommands();
  Reset();
}

void B2900Instrument::Reset() {
  if (terminals_.On()) terminals_.SwitchOff(Now());
  terminals_.SetLevel(Now(), 0.0);
  settings_ = TB2900Settings{};
  for (TB2900Layers* layers : {&settings_.acquire, &settings_.transient}) {
    layers->arm.timer = layers->trigger.timer = facts_.smallestTriggerTimer;
  }
  spotRunning_ = false;
}

bool B2900Instrument::Urgent(const std::vector<TMnemonic>& header, std::string_view common) const {
  return common.empty() && StartsWith(header, "ABORt");
}

bool B2900Instrument::HoldsWhileBusy(const std::vector<TMnemonic>& header, std::string_view common) const {
  if (!common.empty()) return common == "*OPC" || common == "*WAI";
  return StartsWith(header, "FETCh");
}

TSweepPlan B2900Instrument::Plan(bool spot) const {
  TSweepPlan plan;
  if (!spot) {
    plan.arm = settings_.acquire.arm;
    plan.trigger = settings_.acquire.trigger;
  }
  plan.latency = 0.0;
  plan.sourceToReading = settings_.nplc / options_.lineFrequency + facts_.measureOverhead;
  plan.afterReading = 0.0;
  return plan;
}

bool B2900Instrument::StartAcquisition(TCall& call, bool spot) {
  if (engine_.Running()) {
    call.Fail(-213);
    return false;
  }
  if (settings_.onAuto && !terminals_.On()) SwitchOutput(true);
  if (settings_.timerResetAuto && !spot) timeZero_ = Now();
  spotRunning_ = spot;
  if (spot)
    spot_.clear();
  else
    lastAcquisition_.clear();
  engine_.Start(Now(), Plan(spot));
  return true;
}

void B2900Instrument::AcquireAndAnswer(TCall& call, bool spot, int element, bool array) {
  if (!StripChannelList(call) || !NoParams(call)) return;
  if (!Resumed()) {
    if (!spot && (settings_.acquire.arm.count <= 0 || settings_.acquire.trigger.count <= 0)) {
      call.Fail(-221);
      return;
    }
    if (!StartAcquisition(call, spot)) return;
  }
  if (engine_.Running()) {
    call.park = true;
    return;
  }
  const std::vector<TReading>& readings = spot ? spot_ : lastAcquisition_;
  call.Reply(array ? FormatAll(readings, false, element) : FormatLatest(readings, element));
}

bool B2900Instrument::StartTransient(TCall& call) {
  if (transient_.Running()) {
    call.Fail(-213);
    return false;
  }
  if (settings_.currentList && settings_.sourceCurrent && settings_.list.empty()) {
    call.Fail(-221);
    return false;
  }
  if (settings_.onAuto && !terminals_.On()) SwitchOutput(true);
  listNext_ = 0;
  TSweepPlan plan;
  plan.arm = settings_.transient.arm;
  plan.trigger = settings_.transient.trigger;
  transient_.Start(Now(), plan);
  return true;
}

void B2900Instrument::StepSource(double seconds) {
  if (!settings_.currentList || !settings_.sourceCurrent || settings_.list.empty()) return;
  // A count beyond the list's length runs it again from its start.
  double level = settings_.list[listNext_++ % settings_.list.size()];
  // FIXed ranging keeps the range the sweep began on, at most as much as
  // its level takes there.
  if (settings_.sweepRanging == 1) {
    const double most = 1.01 * settings_.currentRange;
    level = std::clamp(level, -most, most);
  }
  terminals_.SetLevel(seconds, level);
}

void B2900Instrument::ActionEnded(double seconds) {
  if (settings_.offAuto && !engine_.Running() && !transient_.Running()) terminals_.SwitchOff(seconds);
}

void B2900Instrument::SourceStart(double) {}

TReading B2900Instrument::Measure(double seconds) {
  TReading reading;
  reading.seconds = seconds - timeZero_;
  reading.status = settings_.sourceCurrent ? kCurrentSource : 0;
  tripped_ = false;
  if (settings_.sourceCurrent) {
    reading.source = terminals_.Level();
    double volts = terminals_.Voltage(seconds);
    const double range = settings_.measureAutoRange ? RangeFor(facts_.voltageRanges, volts) : settings_.measureRange;
    volts += Noise(range * 5e-6);
    if (std::fabs(volts) >= settings_.voltageCompliance) {
      volts = std::copysign(settings_.voltageCompliance, volts);
      tripped_ = true;
      reading.status |= kCompliance;
    }
    const double amps = terminals_.Flowing();
    if (settings_.senseVoltage) reading.volts = volts;
    if (settings_.senseCurrent) reading.amps = amps + Noise(settings_.currentRange * 5e-6);
    if (settings_.senseResistance && amps != 0.0) reading.ohms = volts / amps;
  } else {
    // The cell is driven by current only; a resistor follows Ohm's law.
    reading.source = settings_.voltageLevel;
    double amps = terminals_.On() && terminals_.Resistive() && terminals_.Ohms() > 0.0
                      ? settings_.voltageLevel / terminals_.Ohms()
                      : 0.0;
    if (std::fabs(amps) >= settings_.currentCompliance) {
      amps = std::copysign(settings_.currentCompliance, amps);
      tripped_ = true;
      reading.status |= kCompliance;
    }
    if (settings_.senseVoltage) reading.volts = terminals_.On() ? settings_.voltageLevel : 0.0;
    if (settings_.senseCurrent) reading.amps = amps;
    if (settings_.senseResistance && amps != 0.0) reading.ohms = settings_.voltageLevel / amps;
  }
  return reading;
}

void B2900Instrument::Reading(double seconds) {
  const TReading reading = Measure(seconds);
  if (spotRunning_) {
    spot_.push_back(reading);
  } else {
    KeepReading(lastAcquisition_, reading);
    if (settings_.bufferNext) {
      buffer_.push_back(reading);
      // A full buffer stops taking readings on its own.
      if (static_cast<int>(buffer_.size()) >= settings_.bufferPoints) settings_.bufferNext = false;
    }
  }
  NoteReading(ParseDecimal(Nr3(reading.volts)).value_or(reading.volts));
}

void B2900Instrument::CycleEnd(double, bool) {}

void B2900Instrument::Finished(double seconds) {
  if (!spotRunning_) ActionEnded(seconds);
  spotRunning_ = false;
}

std::string B2900Instrument::Format(const TReading& reading, double timeOrigin, int element) const {
  const bool none = reading.seconds >= kOverflow;
  const double values[] = {reading.volts,
                           reading.amps,
                           reading.ohms,
                           none ? kNotANumber : reading.seconds - timeOrigin,
                           none ? kNotANumber : static_cast<double>(reading.status),
                           reading.source};
  if (element >= 0) return Nr3(values[element]);
  std::vector<std::string> parts;
  for (int i = 0; i < 6; ++i) {
    if (settings_.elements & (1 << i)) parts.push_back(Nr3(values[i]));
  }
  return Join(parts, ',');
}

std::string B2900Instrument::FormatAll(const std::vector<TReading>& readings, bool buffer, int element) const {
  if (readings.empty()) return Format(NotMeasured(), 0.0, element);
  std::vector<std::string> parts;
  double previous = readings.empty() ? 0.0 : readings.front().seconds;
  for (const TReading& reading : readings) {
    const double origin = !buffer ? 0.0 : (settings_.bufferDelta ? previous : readings.front().seconds);
    parts.push_back(Format(reading, origin, element));
    previous = reading.seconds;
  }
  return Join(parts, ',');
}

std::string B2900Instrument::FormatLatest(const std::vector<TReading>& readings, int element) const {
  return Format(readings.empty() ? NotMeasured() : readings.back(), 0.0, element);
}

void B2900Instrument::SwitchOutput(bool on) {
  if (on)
    terminals_.SwitchOn(Now(), true);
  else
    terminals_.SwitchOff(Now());
}

std::vector<TB2900Layers*> B2900Instrument::LayersOf(std::string_view action) {
  if (action == "ACQ") return {&settings_.acquire};
  if (action == "TRAN") return {&settings_.transient};
  return {&settings_.acquire, &settings_.transient};
}

}  // namespace galvo::smusim
