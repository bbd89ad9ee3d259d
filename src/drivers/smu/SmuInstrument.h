#pragma once
// A source-measure unit on a SCPI link as the program's galvanostat: it
// sources the current (the DAC's volts times the selected range's full
// scale), limits the voltage, and measures the potential; its four modules
// serve the claim, the ranges, the calibrations and the module test, and
// InstrumentAcquisition serves the runs, which it paces itself.
//
// Owner names are kept in the user's owner directory under slots named
// after the address, so two programs on this machine never drive one SMU.
// The link is opened when first needed and again after it was lost (at
// most once every 2 s while nobody claims), so no call ever waits on an
// absent instrument for long.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/InstrumentAcquisition.h"
#include "drivers/InstrumentDriver.h"
#include "drivers/OneStepClaim.h"
#include "drivers/OwnerRegistry.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "drivers/smu/SmuDialect.h"
#include "drivers/smu/SmuLink.h"
#include "drivers/smu/SmuModel.h"
#include "drivers/smu/SmuRunEngine.h"
#include "drivers/smu/SmuSettings.h"

namespace galvo {

struct SmuInstrumentOptions {
  TSmuSettings settings;
  TScpiOpener opener;  // OpenScpiLink in the program
  // Empty: DefaultOwnerDirectory().
  std::filesystem::path ownerDirectory;
};

class SmuInstrument final : public InstrumentDriver,
                            public AdcLibrary,
                            public DacLibrary,
                            public VornLibrary,
                            public TimersLibrary,
                            public OneStepClaim,
                            public InstrumentAcquisition {
 public:
  static constexpr std::uint8_t kInput = 1;
  static constexpr std::uint8_t kTimer = 1;

  explicit SmuInstrument(SmuInstrumentOptions options);
  // Output off where the link allows, owner names freed, link closed.
  ~SmuInstrument() override;
  SmuInstrument(const SmuInstrument&) = delete;
  SmuInstrument& operator=(const SmuInstrument&) = delete;

  Instrument Parts() override;
  // The model the ranges come from: the identified one, else the family's
  // base model.
  const TSmuModel& Model() const { return model_; }
  bool OutputOn() const { return outputOn_; }

  // ADC
  bool AdcIsReady() override { return Ready(); }
  std::string AdcGetName() override { return Name(); }
  void AdcSetOwner(const std::string& owner) override { SetOwner(kAdcHeld, slots_.adc, owner); }
  std::string AdcGetOwner() override { return owners_.Get(slots_.adc); }
  std::uint8_t AdcFirstInput() override { return kInput; }
  std::uint8_t AdcLastInput() override { return kInput; }
  std::string AdcInputName(std::uint8_t) override { return "Voltage sense"; }
  std::uint8_t AdcFirstRange() override { return 0; }
  std::uint8_t AdcLastRange() override { return LastIndex(model_.voltageRanges); }
  std::string AdcRangeName(std::uint16_t input, std::uint8_t range) override;
  std::string AdcRangeNameFor(std::uint8_t input, double volts) override;
  double AdcRangeFullScale(std::uint16_t input, std::uint8_t range) override;
  void AdcSelectRange(std::uint8_t input, std::uint8_t range) override;
  void AdcSelectRangeFor(std::uint8_t input, double volts) override;
  std::uint16_t AdcGetInput() override { return kInput; }
  std::uint8_t AdcGetRange() override { return adcRange_; }
  void AdcPrepare() override {}
  void AdcStartConversion() override;
  std::uint16_t AdcReadRaw() override { return code_; }
  double AdcReadVolts() override { return volts_; }
  double AdcRawToVolts(double code) override;

  // DAC
  bool DacIsReady() override { return Ready(); }
  std::string DacGetName() override { return Name(); }
  void DacSetOwner(const std::string& owner) override { SetOwner(kDacHeld, slots_.dac, owner); }
  std::string DacGetOwner() override { return owners_.Get(slots_.dac); }
  // One output range: 1 V drives full scale, up to the 5 % an SMU allows over it.
  void DacSelectRangeFor(double) override {}
  std::uint8_t DacGetRange() override { return vornRange_; }
  void DacSetOutput(double volts) override;
  std::string DacRangeNameFor(double) override { return "+-1.05 V"; }

  // VORN
  bool VornIsReady() override { return Ready(); }
  std::string VornGetName() override { return Name(); }
  void VornSetOwner(const std::string& owner) override;
  std::string VornGetOwner() override { return owners_.Get(slots_.vorn); }
  bool VornSupportsElectrodes(std::uint8_t count) override { return count >= 2 && count <= 4; }
  void VornSetElectrodes(std::uint8_t count) override;
  void VornSelectRangeFor(double amperes) override;
  void VornSetRange(std::uint8_t range) override;
  std::uint8_t VornGetRange() override { return vornRange_; }
  double VornGetRangeFullScale() override { return model_.currentRanges[vornRange_]; }
  std::string VornRangeNameFor(double amperes) override;
  std::uint8_t VornFirstRange() override { return 0; }
  std::uint8_t VornLastRange() override { return LastIndex(model_.currentRanges); }
  std::string VornRangeName(std::uint8_t range) override;
  double VornRangeFullScale(std::uint8_t range) override;
  void VornZeroMode() override;
  void VornMeasureMode() override;
  void VornEnable() override;
  void VornDisable() override;
  void VornReset() override;

  // TIMERS: one, on this computer's steady clock.
  bool TimersIsReady() override { return Ready(); }
  std::string TimersGetName() override { return Name(); }
  std::uint8_t TimersFindFree() override { return owners_.Get(slots_.timer).empty() ? kTimer : 0; }
  void TimersSetOwner(std::uint8_t timer, const std::string& owner) override;
  void TimersSetSpan(std::uint8_t, double) override {}
  void TimersReset(std::uint8_t timer) override;
  void TimersStart(std::uint8_t timer) override;
  double TimersElapsed(std::uint8_t timer) override;
  void TimersDelay(double milliseconds) override;

  TModuleClaim ClaimAllModules(const std::string& owner) override;

  // InstrumentAcquisition
  std::string RefusePlan(const TRunPlan& plan) override;
  bool StartRun(const TRunPlan& plan) override;
  ReadingStep NextReading(double deadline, TInstrumentReading& reading) override;
  double RunElapsed() override { return engine_ ? engine_->Elapsed() : 0.0; }
  std::string EndRun() override;
  bool OutputSwitchedOff() override { return switchedOff_; }
  std::string Problem() override;
  std::string Identity() override;
  std::string SelfTest() override;

 private:
  using Clock = std::chrono::steady_clock;
  enum class Switching { Reset, Zero, Measure };
  enum Held : std::uint8_t { kAdcHeld = 1, kDacHeld = 2, kVornHeld = 4, kTimerHeld = 8 };
  struct Slots {
    std::string adc, dac, vorn, timer;
  };

  static std::uint8_t LastIndex(const std::vector<double>& v) { return static_cast<std::uint8_t>(v.size() - 1); }
  static Slots SlotsFor(const std::string& address);
  std::string Name() const { return "SMU " + model_.name; }
  bool Ready();
  bool Connect();
  // The known state a claim starts from; false with problem_ set.
  bool SetUpKnownState();
  void SetOwner(std::uint8_t held, const std::string& slot, const std::string& owner);
  void FreeOwners();
  // Sends when the link is up and the known state was set on it.
  bool Command(const std::string& line);
  void SendLevel();
  void ApplyOutput(bool force);
  bool SwitchOffAfterFailure();

  TSmuSettings settings_;
  OwnerRegistry owners_;
  SmuLink link_;
  Slots slots_;
  TSmuModel model_;
  std::unique_ptr<SmuDialect> dialect_;
  std::string idn_;
  bool identified_ = false;
  bool configured_ = false;  // the known state is set on this link
  std::optional<Clock::time_point> lastAttempt_;
  std::string problem_;
  std::uint8_t held_ = 0;

  std::uint8_t adcRange_ = 0;
  double volts_ = 0.0;
  std::uint16_t code_ = 32768;
  double nplc_ = 1.0;
  bool autoZero_ = true;

  std::uint8_t vornRange_ = 0;
  double dacVolts_ = 0.0;
  Switching switching_ = Switching::Reset;
  bool enabled_ = false;
  bool outputOn_ = false;
  bool switchedOff_ = true;  // the last run's end reached the instrument

  bool timerRunning_ = false;
  Clock::time_point timerStart_;

  std::optional<SmuRunEngine> engine_;
};

}  // namespace galvo
