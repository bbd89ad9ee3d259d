#pragma once
// The simulated measuring system: ADC, DAC, VORN galvanostat and TIMERS in
// one object, wired together as the real modules are. The DAC output sets
// the current of the selected galvanostat range (1 V drives full scale); the
// current flows through the load chosen in the simulator's settings file (an
// electrochemical cell or a reference resistor) while the galvanostat is
// enabled in measure mode; the ADC reads the potential of the load, or 0 V in
// zero mode, with the range's offset and gain errors and conversion noise.
//
// The settings file is read when the object is made and again at every
// claim: ClaimAllModules, or the first non-empty owner name written through
// this object while it holds no module. It is read again at a galvanostat reset when it has
// changed since, so a resistor can be swapped during a calibration.
// Readiness and the electrode configurations follow the file as soon as it
// changes. Each reading starts the load afresh (a stirred cell at rest).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/InstrumentDriver.h"
#include "drivers/OneStepClaim.h"
#include "drivers/OwnerRegistry.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "drivers/sim/InstrumentErrors.h"
#include "drivers/sim/NoiseSource.h"
#include "drivers/sim/SimClock.h"
#include "drivers/sim/SimLoad.h"
#include "drivers/sim/SimSettings.h"
#include "drivers/sim/Voltmeter.h"

namespace galvo {

struct SimulatedInstrumentOptions {
  ClockKind clock = ClockKind::Real;
  double conversionSeconds = 10e-6;
  // Empty: DefaultSimulatorSettingsPath().
  std::filesystem::path settingsFile;
  // Empty: DefaultOwnerDirectory().
  std::filesystem::path ownerDirectory;
  // Fixes the instrument's offset and gain errors and its noise; a "seed"
  // line in the settings file replaces it.
  std::uint64_t seed = 1;
  // The external voltmeter's status file. Empty: "voltmeter" in the owner
  // directory.
  std::filesystem::path voltmeterFile;
};

// $XDG_CONFIG_HOME/galvotrace/simulator.conf, or ~/.config/galvotrace/simulator.conf.
std::filesystem::path DefaultSimulatorSettingsPath();

class SimulatedInstrument final : public InstrumentDriver,
                                  public AdcLibrary,
                                  public DacLibrary,
                                  public VornLibrary,
                                  public TimersLibrary,
                                  public OneStepClaim {
 public:
  static constexpr std::uint8_t kTimerCount = 4;

  explicit SimulatedInstrument(SimulatedInstrumentOptions options);
  // Frees the owner names this object still holds.
  ~SimulatedInstrument() override;
  SimulatedInstrument(const SimulatedInstrument&) = delete;
  SimulatedInstrument& operator=(const SimulatedInstrument&) = delete;

  Instrument Parts() override;

  // Reads the settings file and applies all of it, as a claim does.
  void Reload();
  // What was wrong with the settings file (or the owner directory) the last
  // time it was read; each new set is also written to stderr once.
  const std::vector<std::string>& SettingsMessages() const { return messages_; }
  const SimSettings& settings() const { return settings_; }
  // The instrument's true imperfections, for checking a calibration.
  const InstrumentErrors& errors() const { return errors_; }
  SimClock& clock() { return clock_; }
  // The current flowing through the load now, in amperes.
  double FlowingCurrent() const { return current_; }
  // The external voltmeter across the terminals.
  const Voltmeter& voltmeter() const { return voltmeter_; }

  // ADC
  bool AdcIsReady() override;
  std::string AdcGetName() override;
  void AdcSetOwner(const std::string& owner) override;
  std::string AdcGetOwner() override;
  std::uint8_t AdcFirstInput() override;
  std::uint8_t AdcLastInput() override;
  std::string AdcInputName(std::uint8_t input) override;
  std::uint8_t AdcFirstRange() override;
  std::uint8_t AdcLastRange() override;
  std::string AdcRangeName(std::uint16_t input, std::uint8_t range) override;
  std::string AdcRangeNameFor(std::uint8_t input, double volts) override;
  double AdcRangeFullScale(std::uint16_t input, std::uint8_t range) override;
  void AdcSelectRange(std::uint8_t input, std::uint8_t range) override;
  void AdcSelectRangeFor(std::uint8_t input, double volts) override;
  std::uint16_t AdcGetInput() override;
  std::uint8_t AdcGetRange() override;
  void AdcPrepare() override;
  void AdcStartConversion() override;
  std::uint16_t AdcReadRaw() override;
  double AdcReadVolts() override;
  double AdcRawToVolts(double code) override;

  // DAC
  bool DacIsReady() override;
  std::string DacGetName() override;
  void DacSetOwner(const std::string& owner) override;
  std::string DacGetOwner() override;
  void DacSelectRangeFor(double volts) override;
  std::uint8_t DacGetRange() override;
  void DacSetOutput(double volts) override;
  std::string DacRangeNameFor(double volts) override;

  // VORN
  bool VornIsReady() override;
  std::string VornGetName() override;
  void VornSetOwner(const std::string& owner) override;
  std::string VornGetOwner() override;
  bool VornSupportsElectrodes(std::uint8_t count) override;
  void VornSetElectrodes(std::uint8_t count) override;
  void VornSelectRangeFor(double amperes) override;
  void VornSetRange(std::uint8_t range) override;
  std::uint8_t VornGetRange() override;
  double VornGetRangeFullScale() override;
  std::string VornRangeNameFor(double amperes) override;
  std::uint8_t VornFirstRange() override;
  std::uint8_t VornLastRange() override;
  std::string VornRangeName(std::uint8_t range) override;
  double VornRangeFullScale(std::uint8_t range) override;
  void VornZeroMode() override;
  void VornMeasureMode() override;
  void VornEnable() override;
  void VornDisable() override;
  void VornReset() override;
  std::uint8_t VornGetElectrodes() const { return electrodes_; }

  // TIMERS
  bool TimersIsReady() override;
  std::string TimersGetName() override;
  std::uint8_t TimersFindFree() override;
  void TimersSetOwner(std::uint8_t timer, const std::string& owner) override;
  void TimersSetSpan(std::uint8_t timer, double seconds) override;
  void TimersReset(std::uint8_t timer) override;
  void TimersStart(std::uint8_t timer) override;
  double TimersElapsed(std::uint8_t timer) override;
  void TimersDelay(double milliseconds) override;

  // All four at once, under one lock of the owner names; the settings file
  // is read first, as at every claim.
  ModuleClaim ClaimAllModules(const std::string& owner) override;

 private:
  enum class Switching { Reset, Zero, Measure };
  // Which owner slots this object has written a name into.
  enum Held : std::uint8_t { kAdc = 1, kDac = 2, kVorn = 4, kTimer1 = 8 };

  struct Timer {
    bool running = false;
    double start = 0.0;  // clock seconds at TimersStart
  };
  static constexpr const char* kTimerSlots[kTimerCount] = {"timer1", "timer2", "timer3", "timer4"};

  void SetOwner(std::uint8_t held, const char* slot, const std::string& owner);
  void Apply(const SimSettingsLoad& load);
  void RefreshIfChanged();
  void ReloadIfChanged();
  // Collects the settings messages and the owner directory's problem into
  // SettingsMessages(), writing them to stderr when they are new.
  void Publish();
  // Recomputes the current after any change of output or switching.
  void UpdateCurrent();
  // The voltmeter reads the load as it is now.
  void ShowVoltmeter();
  double InputVolts(double seconds);

  SimulatedInstrumentOptions options_;
  std::filesystem::path settingsFile_;
  SimClock clock_;
  OwnerRegistry owners_;
  Voltmeter voltmeter_;  // after the owners: it writes into their directory
  SimSettings settings_;
  std::vector<std::string> settingsMessages_;
  std::vector<std::string> messages_;
  std::string reported_;        // the messages last written to stderr
  std::string loadStamp_;       // how the settings file looked when last applied
  std::string readinessStamp_;  // ... and when readiness was last taken from it
  std::uint64_t seed_ = 0;
  InstrumentErrors errors_;
  NoiseSource noise_;
  std::unique_ptr<SimLoad> load_;
  std::uint8_t held_ = 0;

  std::uint8_t adcInput_ = kPotentialInput;
  std::uint8_t adcRange_ = 4;
  std::uint16_t code_ = 32768;

  std::uint8_t dacRange_ = 1;
  double dacVolts_ = 0.0;  // the output as the DAC produces it (quantised, clipped)

  std::uint8_t vornRange_ = 5;
  std::uint8_t electrodes_ = 3;
  Switching switching_ = Switching::Reset;
  bool enabled_ = false;
  double current_ = 0.0;

  Timer timers_[kTimerCount];
};

std::unique_ptr<SimulatedInstrument> MakeSimulatedInstrument(SimulatedInstrumentOptions options);

}  // namespace galvo
