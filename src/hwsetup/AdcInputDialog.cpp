#include "hwsetup/AdcInputDialog.h"

#include <cstdint>
#include <string>

#include "config/SettingsRecord.h"
#include "core/Rounding.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/InstrumentAcquisition.h"
#include "drivers/InstrumentClaim.h"
#include "drivers/VornLibrary.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/AdcInputIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

using adc_input_ids::kInputList;
using adc_input_ids::kReading;
constexpr std::size_t kCaptionChars = 20;

class TAdcInputDialog : public DialogHandler {
 public:
  TAdcInputDialog(AdcLibrary& adc, std::uint8_t input) : adc_(adc), input_(input) {}

  void OnInit(DialogHost& host) override {
    host.SetCaption(adc_.AdcGetName().substr(0, kCaptionChars));
    const int first = adc_.AdcFirstInput();
    const int last = adc_.AdcLastInput();
    host.ListClear(kInputList);
    for (int i = first; i <= last; ++i) host.ListAdd(kInputList, adc_.AdcInputName(static_cast<std::uint8_t>(i)));
    // An input outside the reported ones selects nothing.
    const int entry = input_ - first;
    host.ListSelect(kInputList, input_ >= first && input_ <= last ? entry : -1);
  }

  void OnCommand(DialogHost& host, int id) override {
    if (id == dialog_ids::kOk) {
      const int entry = host.ListSelection(kInputList);
      if (entry >= 0) input_ = static_cast<std::uint8_t>(adc_.AdcFirstInput() + entry);
    }
    DialogHandler::OnCommand(host, id);
  }

  std::uint8_t input() const { return input_; }

 protected:
  AdcLibrary& adc_;
  std::uint8_t input_;
};

// An instrument on a link shows what it reads, live: claimed for as long as
// the window is open (so no other program switches it meanwhile), its output
// on at no current, so the reading is the cell's open-circuit potential, as
// an instrument that cannot measure with its output off must read it. The
// window works the same when the claim fails; the field says why.
class TAdcInputWithReading final : public TAdcInputDialog {
 public:
  TAdcInputWithReading(Instrument& instrument, const TSettingsRecord& settings)
      : TAdcInputDialog(*instrument.adc, settings.adcInput), in_(instrument), electrodes_(settings.electrodes) {}
  ~TAdcInputWithReading() override {
    if (claim_.claimed()) ReleaseInstrument(in_, claim_.timer);
  }
  TAdcInputWithReading(const TAdcInputWithReading&) = delete;
  TAdcInputWithReading& operator=(const TAdcInputWithReading&) = delete;

  void OnInit(DialogHost& host) override {
    TAdcInputDialog::OnInit(host);
    claim_ = ClaimInstrument(in_);
    if (!claim_.claimed()) {
      host.SetText(kReading, Unclaimed(claim_));
      return;
    }
    OpenCircuit(input_);
    host.SetTimer(kReadingTimer, kReadingIntervalMs);
    ShowReading(host);
  }

  void OnTimer(DialogHost& host, int id) override {
    if (id != kReadingTimer) return;
    // The input chosen in the list is the one read.
    const int entry = host.ListSelection(kInputList);
    const auto chosen = static_cast<std::uint8_t>(adc_.AdcFirstInput() + (entry >= 0 ? entry : 0));
    if (chosen != reading_) OpenCircuit(chosen);
    ShowReading(host);
  }

  void OnCommand(DialogHost& host, int id) override {
    if (id == dialog_ids::kOk || id == dialog_ids::kCancel) host.KillTimer(kReadingTimer);
    TAdcInputDialog::OnCommand(host, id);
  }

 private:
  static constexpr int kReadingTimer = 1;
  static constexpr int kReadingIntervalMs = 500;
  // A range wide enough for any cell at rest.
  static constexpr double kRestSpan = 10.0;

  static std::string Unclaimed(const TClaimResult& claim) {
    if (!claim.problem.empty()) return claim.problem;
    return claim.outcome == ClaimOutcome::InUse ? "in use by another program" : "not ready";
  }

  void OpenCircuit(std::uint8_t input) {
    reading_ = input;
    in_.adc->AdcSelectRangeFor(input, kRestSpan);
    in_.adc->AdcPrepare();
    in_.dac->DacSelectRangeFor(2.0);
    in_.dac->DacSetOutput(0.0);
    in_.vorn->VornReset();
    in_.vorn->VornEnable();
    in_.vorn->VornMeasureMode();
    in_.vorn->VornSetElectrodes(electrodes_);
  }

  void ShowReading(DialogHost& host) {
    if (!in_.adc->AdcIsReady()) {
      host.SetText(kReading, in_.acquisition ? in_.acquisition->Problem() : "not ready");
      return;
    }
    in_.adc->AdcStartConversion();
    host.SetText(kReading, FormatFixed(in_.adc->AdcReadVolts(), 6) + " V");
  }

  Instrument& in_;
  std::uint8_t electrodes_;
  TClaimResult claim_;
  std::uint8_t reading_ = 0;
};

}  // namespace

void SelectAdcInput(TShell& shell, Instrument& instrument, TSettingsRecord& settings) {
  if (instrument.acquisition) {
    const TDialogTemplate* t = FindDialogTemplate("ADC_INPUT_SMU");
    if (!t) return;
    TAdcInputWithReading dialog(instrument, settings);
    if (shell.Host().RunModal(*t, dialog) == dialog_ids::kOk) settings.adcInput = dialog.input();
    return;
  }
  const TDialogTemplate* t = FindDialogTemplate("ADC_INPUT");
  if (!t) return;
  TAdcInputDialog dialog(*instrument.adc, settings.adcInput);
  if (shell.Host().RunModal(*t, dialog) == dialog_ids::kOk) settings.adcInput = dialog.input();
}

}  // namespace galvo
