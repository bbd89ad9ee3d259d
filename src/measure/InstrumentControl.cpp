#include "measure/InstrumentControl.h"

#include <cstdio>
#include <string>

#include "app/MainWindow.h"
#include "app/UserMessages.h"
#include "calib/CalibrationTable.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/InstrumentClaim.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"

namespace galvo {
namespace {

// Every real passed to a driver is the nearest Real48 of the extended result.
double Arg(Extended x) { return static_cast<double>(RoundToReal48Saturating(x)); }

}  // namespace

bool ClaimInstrument(TMainWindow& w) {
  Instrument& in = w.instrument();
  if (!in.adc->AdcIsReady() || !in.vorn->VornIsReady() || !in.dac->DacIsReady() || !in.timers->TimersIsReady()) {
    w.ShowUserMessage(msg::kSystemNotReady);
    return false;
  }
  if (in.claim) {
    // Owners read, decided and written in one step: of two programs claiming
    // at the same moment only one wins.
    w.run.timerNumber = in.claim->ClaimAllModules(std::string(kOwnerName));
    if (w.run.timerNumber == 0) w.ShowUserMessage(msg::kSystemInUse);
    return w.run.timerNumber != 0;
  }
  if (!in.adc->AdcGetOwner().empty() || !in.dac->DacGetOwner().empty() || !in.vorn->VornGetOwner().empty()) {
    w.ShowUserMessage(msg::kSystemInUse);
    return false;
  }
  const std::uint8_t timer = in.timers->TimersFindFree();
  w.run.timerNumber = timer;
  if (timer == 0) {
    w.ShowUserMessage(msg::kSystemInUse);
    return false;
  }
  const std::string owner(kOwnerName);
  in.vorn->VornSetOwner(owner);
  in.adc->AdcSetOwner(owner);
  in.dac->DacSetOwner(owner);
  in.timers->TimersSetOwner(timer, owner);
  return true;
}

void ReleaseInstrument(TMainWindow& w) {
  Instrument& in = w.instrument();
  in.dac->DacSetOutput(0.0);
  in.vorn->VornReset();
  in.vorn->VornSetOwner("");
  in.adc->AdcSetOwner("");
  in.dac->DacSetOwner("");
  in.timers->TimersSetOwner(w.run.timerNumber, "");
}

void PrepareInstrument(TMainWindow& w) {
  Instrument& in = w.instrument();
  const Extended current = w.currentValue.Value();
  in.timers->TimersSetSpan(w.run.timerNumber, Arg(w.timeScale.maximum.Value()));
  in.vorn->VornSelectRangeFor(Arg(current / 2));
  in.adc->AdcSelectRangeFor(w.settings.adcInput, Arg(2 * w.potentialScale.largestMagnitude.Value()));
  in.adc->AdcPrepare();
  in.dac->DacSelectRangeFor(2.0);
  in.dac->DacSetOutput(0.0);
  in.vorn->VornReset();
  in.vorn->VornZeroMode();
  in.timers->TimersDelay(2.0);
  in.vorn->VornEnable();
  in.timers->TimersDelay(2.0);
  in.vorn->VornMeasureMode();
  in.vorn->VornSetElectrodes(w.settings.electrodes);
  const Extended fraction = current / static_cast<Extended>(in.vorn->VornGetRangeFullScale());
  in.dac->DacSetOutput(static_cast<double>(CurrentSetpoint(w.calibration, fraction, in.dac->DacGetRange()).Value()));
  // From here the current flows.
  char range[16];
  std::snprintf(range, sizeof range, "%4u", static_cast<unsigned>(in.vorn->VornGetRange()));
  w.SetStatus(ids::kRangeField, range);
}

}  // namespace galvo
