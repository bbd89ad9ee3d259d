#pragma once
// The four driver libraries of the measuring system, as the program reaches
// them. The backend (the simulated instrument, or a real one) fills this in.

namespace galvo {

class AdcLibrary;
class DacLibrary;
class VornLibrary;
class TimersLibrary;
class OneStepClaim;
class InstrumentAcquisition;

struct Instrument {
  AdcLibrary* adc = nullptr;
  DacLibrary* dac = nullptr;
  VornLibrary* vorn = nullptr;
  TimersLibrary* timers = nullptr;
  // Where the backend can claim all modules at once; else none.
  OneStepClaim* claim = nullptr;
  // Where the instrument paces its own readings (drivers/InstrumentAcquisition.h);
  // else none, and a run samples through the ADC and the timer.
  InstrumentAcquisition* acquisition = nullptr;
};

}  // namespace galvo
