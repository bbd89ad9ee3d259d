#include "drivers/InstrumentClaim.h"

#include <string>

#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/OneStepClaim.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {

bool ClaimInstrument(TShell& shell, Instrument& in, std::uint8_t& timerNumber) {
  if (!in.adc->AdcIsReady() || !in.vorn->VornIsReady() || !in.dac->DacIsReady() || !in.timers->TimersIsReady()) {
    shell.ShowUserMessage(msg::kSystemNotReady);
    return false;
  }
  if (in.claim) {
    // Owners read, decided and written in one step: of two programs claiming
    // at the same moment only one wins.
    timerNumber = in.claim->ClaimAllModules(std::string(kOwnerName));
    if (timerNumber == 0) shell.ShowUserMessage(msg::kSystemInUse);
    return timerNumber != 0;
  }
  if (!in.adc->AdcGetOwner().empty() || !in.dac->DacGetOwner().empty() || !in.vorn->VornGetOwner().empty()) {
    shell.ShowUserMessage(msg::kSystemInUse);
    return false;
  }
  const std::uint8_t timer = in.timers->TimersFindFree();
  timerNumber = timer;
  if (timer == 0) {
    shell.ShowUserMessage(msg::kSystemInUse);
    return false;
  }
  const std::string owner(kOwnerName);
  in.vorn->VornSetOwner(owner);
  in.adc->AdcSetOwner(owner);
  in.dac->DacSetOwner(owner);
  in.timers->TimersSetOwner(timer, owner);
  return true;
}

void ReleaseInstrument(Instrument& in, std::uint8_t timerNumber) {
  in.dac->DacSetOutput(0.0);
  in.vorn->VornReset();
  in.vorn->VornSetOwner("");
  in.adc->AdcSetOwner("");
  in.dac->DacSetOwner("");
  in.timers->TimersSetOwner(timerNumber, "");
}

}  // namespace galvo
