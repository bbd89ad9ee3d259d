#pragma once
// One instrument as a backend provides it: an object that owns whatever it
// needs (a card's device, the simulator's state) for the program's whole
// life, and hands out its four modules. docs/drivers.md is the contract.

#include "drivers/Instrument.h"

namespace galvo {

class InstrumentDriver {
 public:
  virtual ~InstrumentDriver() = default;
  // The four modules (and the one-step claim, when the backend has one);
  // they stay valid as long as the driver lives.
  virtual Instrument Parts() = 0;
};

}  // namespace galvo
