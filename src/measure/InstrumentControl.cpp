#include "measure/InstrumentControl.h"

#include <cstdio>

#include "calib/CalibrationTable.h"
#include "config/SettingsRecord.h"
#include "data/CurrentProgramme.h"
#include "data/RecordState.h"
#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/Instrument.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"
#include "files/Experiment.h"
#include "measure/MeasureContext.h"
#include "measure/RunValues.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"

namespace galvo {
namespace {

// Every real passed to a driver is the nearest Real48 of the extended result.
double Arg(Extended x) { return static_cast<double>(RoundToReal48Saturating(x)); }

}  // namespace

Real48 RunLargestCurrent(const TRunContext& c) {
  if (c.programme.empty()) return c.experiment.current().currentValue;
  return c.programme.LargestCurrent();
}

void PrepareInstrument(const TRunContext& c) {
  Instrument& in = c.instrument;
  const TRecordState& record = c.experiment.current();
  const Extended current = RunLargestCurrent(c).Value();
  in.timers->TimersSetSpan(c.run.timerNumber, Arg(record.timeScale.maximum.Value()));
  in.vorn->VornSelectRangeFor(Arg(current / 2));
  in.adc->AdcSelectRangeFor(c.settings.adcInput, Arg(2 * record.potentialScale.largestMagnitude.Value()));
  in.adc->AdcPrepare();
  in.dac->DacSelectRangeFor(2.0);
  in.dac->DacSetOutput(0.0);
  in.vorn->VornReset();
  in.vorn->VornZeroMode();
  in.timers->TimersDelay(2.0);
  in.vorn->VornEnable();
  in.timers->TimersDelay(2.0);
  in.vorn->VornMeasureMode();
  in.vorn->VornSetElectrodes(c.settings.electrodes);
  char range[16];
  std::snprintf(range, sizeof range, "%4u", static_cast<unsigned>(in.vorn->VornGetRange()));
  c.shell.SetStatus(ids::kRangeField, range);
}

TDacCurrent::TDacCurrent(const TRunContext& c)
    : dac_(*c.instrument.dac),
      calibration_(c.calibration),
      fullScale_(c.instrument.vorn->VornGetRangeFullScale()),
      dacRange_(c.instrument.dac->DacGetRange()) {}

Real48 TDacCurrent::Setpoint(Extended amperes) const {
  return CurrentSetpoint(calibration_, amperes / fullScale_, dacRange_);
}

double TDacCurrent::Source(Real48 amperes) {
  const Real48 setpoint = Setpoint(amperes.Value());
  dac_.DacSetOutput(static_cast<double>(setpoint.Value()));
  return Sourced(setpoint);
}

}  // namespace galvo
