#include "hwsetup/AdcInputDialog.h"

#include <cstdint>
#include <string>

#include "config/SettingsRecord.h"
#include "drivers/AdcLibrary.h"
#include "drivers/Instrument.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/AdcInputIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

using adc_input_ids::kInputList;
constexpr std::size_t kCaptionChars = 20;

class TAdcInputDialog final : public DialogHandler {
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

 private:
  AdcLibrary& adc_;
  std::uint8_t input_;
};

}  // namespace

void SelectAdcInput(TShell& shell, Instrument& instrument, TSettingsRecord& settings) {
  const TDialogTemplate* t = FindDialogTemplate("ADC_INPUT");
  if (!t) return;
  TAdcInputDialog dialog(*instrument.adc, settings.adcInput);
  if (shell.Host().RunModal(*t, dialog) == dialog_ids::kOk) settings.adcInput = dialog.input();
}

}  // namespace galvo
