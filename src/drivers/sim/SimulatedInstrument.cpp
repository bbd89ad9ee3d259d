#include "drivers/sim/SimulatedInstrument.h"

#include <cstdio>
#include <cstdlib>

#include "core/FileIo.h"
#include "drivers/sim/ElectrochemicalCell.h"

namespace galvo {
namespace {

std::unique_ptr<SimLoad> MakeLoad(const SimSettings& settings, double now) {
  if (settings.load == LoadKind::Resistor)
    return std::make_unique<ResistorLoad>(settings.resistor, settings.cell.compliance);
  return std::make_unique<ElectrochemicalCell>(settings.cell, now);
}

// What the settings file holds now, or why it cannot be read. Compared by
// content: an edit within one tick of the file clock keeps the time stamp.
std::string FileStamp(const std::filesystem::path& file) {
  const FileRead read = ReadFilePrefix(file, 64 * 1024 + 1);
  if (!read.status.ok()) return "error " + std::to_string(read.status.code);
  return "text " + std::string(read.bytes.begin(), read.bytes.end());
}

}  // namespace

std::filesystem::path DefaultSimulatorSettingsPath() {
  const std::filesystem::path tail = std::filesystem::path("galvotrace") / "simulator.conf";
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::filesystem::path(config) / tail;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::filesystem::path(home) / ".config" / tail;
  return {};
}

SimulatedInstrument::SimulatedInstrument(SimulatedInstrumentOptions options)
    : options_(std::move(options)),
      settingsFile_(options_.settingsFile.empty() ? DefaultSimulatorSettingsPath() : options_.settingsFile),
      clock_(options_.clock, options_.conversionSeconds),
      owners_(options_.ownerDirectory.empty() ? DefaultOwnerDirectory() : options_.ownerDirectory),
      voltmeter_(!options_.voltmeterFile.empty()
                     ? options_.voltmeterFile
                     : (options_.ownerDirectory.empty() ? DefaultOwnerDirectory() : options_.ownerDirectory) /
                           "voltmeter"),
      seed_(options_.seed),
      noise_(options_.seed) {
  Reload();
}

SimulatedInstrument::~SimulatedInstrument() {
  if (held_ & kAdc) owners_.Set("adc", "");
  if (held_ & kDac) owners_.Set("dac", "");
  if (held_ & kVorn) owners_.Set("vorn", "");
  for (std::uint8_t t = 0; t < kTimerCount; ++t)
    if (held_ & (kTimer1 << t)) owners_.Set(kTimerSlots[t], "");
}

Instrument SimulatedInstrument::Parts() {
  return Instrument{static_cast<AdcLibrary*>(this), static_cast<DacLibrary*>(this), static_cast<VornLibrary*>(this),
                    static_cast<TimersLibrary*>(this), static_cast<OneStepClaim*>(this)};
}

void SimulatedInstrument::Reload() {
  loadStamp_ = readinessStamp_ = FileStamp(settingsFile_);
  Apply(ReadSimSettings(settingsFile_));
}

void SimulatedInstrument::ReloadIfChanged() {
  if (FileStamp(settingsFile_) != loadStamp_) Reload();
}

void SimulatedInstrument::Apply(const SimSettingsLoad& load) {
  settings_ = load.settings;
  const std::uint64_t seed = settings_.seed.value_or(options_.seed);
  if (seed != seed_) {
    seed_ = seed;
    noise_ = NoiseSource(seed);
  }
  errors_ = settings_.errors ? InstrumentErrors::FromSeed(seed_) : InstrumentErrors::Ideal();
  const double now = clock_.Seconds();
  load_ = MakeLoad(settings_, now);
  current_ = 0.0;
  UpdateCurrent();
  ShowVoltmeter();
  settingsMessages_ = load.messages;
  Publish();
}

// Readiness and the electrode configurations are asked without a claim, by
// the module test while it runs too, so they follow the file at once.
void SimulatedInstrument::RefreshIfChanged() {
  std::string stamp = FileStamp(settingsFile_);
  if (stamp == readinessStamp_) return;
  readinessStamp_ = std::move(stamp);
  const SimSettingsLoad load = ReadSimSettings(settingsFile_);
  settings_.adcReady = load.settings.adcReady;
  settings_.dacReady = load.settings.dacReady;
  settings_.vornReady = load.settings.vornReady;
  settings_.timersReady = load.settings.timersReady;
  settings_.electrodes = load.settings.electrodes;
  settingsMessages_ = load.messages;
  Publish();
}

void SimulatedInstrument::Publish() {
  std::vector<std::string> messages = settingsMessages_;
  if (!owners_.problem().empty()) messages.push_back(owners_.problem());
  std::string text;
  for (const auto& m : messages) text += "galvotrace simulator: " + m + '\n';
  if (!text.empty() && text != reported_) std::fputs(text.c_str(), stderr);
  reported_ = std::move(text);
  messages_ = std::move(messages);
}

void SimulatedInstrument::SetOwner(std::uint8_t held, const char* slot, const std::string& owner) {
  if (!owner.empty() && held_ == 0) Reload();
  const std::string before = owners_.problem();
  // Another program's claim stays: then this object holds nothing there.
  const bool written = owners_.Set(slot, owner);
  if (owner.empty() || !written)
    held_ = static_cast<std::uint8_t>(held_ & ~held);
  else
    held_ = static_cast<std::uint8_t>(held_ | held);
  if (owners_.problem() != before) Publish();
}

TModuleClaim SimulatedInstrument::ClaimAllModules(const std::string& owner) {
  if (held_ == 0) Reload();
  const std::string before = owners_.problem();
  static constexpr std::string_view kModules[] = {"vorn", "adc", "dac"};
  static constexpr std::string_view kTimers[kTimerCount] = {kTimerSlots[0], kTimerSlots[1], kTimerSlots[2],
                                                            kTimerSlots[3]};
  TModuleClaim claim = owners_.ClaimAll(kModules, kTimers, owner);
  if (claim.timer != 0) held_ = static_cast<std::uint8_t>(held_ | kAdc | kDac | kVorn | (kTimer1 << (claim.timer - 1)));
  if (owners_.problem() != before) Publish();
  return claim;
}

void SimulatedInstrument::UpdateCurrent() {
  double amperes = 0.0;
  if (enabled_ && switching_ == Switching::Measure) {
    const double fullScale = VornRanges()[vornRange_].fullScale;
    amperes = fullScale * (errors_.currentGain[vornRange_] * dacVolts_ + errors_.currentOffset[vornRange_]);
  }
  if (amperes == current_) return;
  current_ = amperes;
  load_->SetCurrent(clock_.Seconds(), amperes);
  ShowVoltmeter();
}

// What is across the terminals, not what the input sees: zero mode grounds
// the input, not the load.
void SimulatedInstrument::ShowVoltmeter() { voltmeter_.Show(load_->Voltage(clock_.Seconds())); }

double SimulatedInstrument::InputVolts(double seconds) {
  switch (adcInput_) {
    case kCurrentMonitorInput: return current_ / VornRanges()[vornRange_].fullScale;
    case kPotentialInput: return switching_ == Switching::Zero ? 0.0 : load_->Voltage(seconds);
    default: return 0.0;  // a free input is grounded
  }
}

std::unique_ptr<SimulatedInstrument> MakeSimulatedInstrument(SimulatedInstrumentOptions options) {
  return std::make_unique<SimulatedInstrument>(std::move(options));
}

}  // namespace galvo
