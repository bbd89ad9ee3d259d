#pragma once
// The four driver libraries of the measuring system, as the program reaches
// them. The backend (the simulated instrument, or a real one) fills this in.

namespace galvo {

class AdcLibrary;
class DacLibrary;
class VornLibrary;
class TimersLibrary;

struct Instrument {
  AdcLibrary* adc = nullptr;
  DacLibrary* dac = nullptr;
  VornLibrary* vorn = nullptr;
  TimersLibrary* timers = nullptr;
};

}  // namespace galvo
