#include "hwsetup/ModuleTestDialog.h"

#include <string>

#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/InstrumentAcquisition.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "platform/Dialog.h"
#include "platform/Window.h"
#include "resources/Resources.h"
#include "resources/ids/ModuleTestIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

constexpr std::size_t kNameChars = 20;

std::string Cut(const std::string& text) { return text.substr(0, kNameChars); }
const char* Readiness(bool ready) { return ready ? "OK" : "not ready"; }

class TModuleTestDialog final : public DialogHandler {
 public:
  explicit TModuleTestDialog(Instrument& instrument) : in_(instrument) {}

  // The fields stay empty until the first tick.
  void OnInit(DialogHost& host) override { host.SetTimer(kModuleTestTimer, kModuleTestIntervalMs); }

  void OnTimer(DialogHost& host, int id) override {
    if (id != kModuleTestTimer) return;
    using namespace module_test_ids;
    host.SetText(kAdcName, Cut(in_.adc->AdcGetName()));
    host.SetText(ReadinessOf(kAdcName), Readiness(in_.adc->AdcIsReady()));
    host.SetText(kDacName, Cut(in_.dac->DacGetName()));
    host.SetText(ReadinessOf(kDacName), Readiness(in_.dac->DacIsReady()));
    host.SetText(kVornName, Cut(in_.vorn->VornGetName()));
    host.SetText(ReadinessOf(kVornName), Readiness(in_.vorn->VornIsReady()));
    host.SetText(kTimersName, Cut(in_.timers->TimersGetName()));
    host.SetText(ReadinessOf(kTimersName), Readiness(in_.timers->TimersIsReady()));
    // The instrument's identification and self-test once, at the first tick
    // it answers: a self-test takes the instrument seconds, and a reading
    // every 400 ms would be the instrument's whole work.
    if (in_.acquisition && !identified_ && in_.adc->AdcIsReady()) {
      identified_ = true;
      host.SetText(kIdentity, in_.acquisition->Identity());
      host.SetText(kSelfTest, in_.acquisition->SelfTest());
    } else if (in_.acquisition && !identified_) {
      host.SetText(kIdentity, in_.acquisition->Problem());
    }
  }

  // OK, Esc and the close box end the window; the timer is stopped first,
  // so no tick reaches a window that is going.
  void OnCommand(DialogHost& host, int id) override {
    if (id != dialog_ids::kOk && id != dialog_ids::kCancel) return;
    host.KillTimer(kModuleTestTimer);
    host.End(id);
  }

 private:
  Instrument& in_;
  bool identified_ = false;
};

}  // namespace

void RunModuleTest(TShell& shell, Instrument& instrument) {
  if (const TDialogTemplate* t = FindDialogTemplate(instrument.acquisition ? "DEVICE_TEST_SMU" : "DEVICE_TEST_0")) {
    TModuleTestDialog dialog(instrument);
    shell.Host().RunModal(*t, dialog);
  }
  shell.RepaintNow();
}

}  // namespace galvo
