#pragma once
// The output terminals and what is connected to them: the electrochemical
// cell of the program's own simulator or a resistor. The load sees the
// sourced current only while the output is on; a fresh cell is connected
// each time the output is switched on by command, while the pulses of output
// auto-off go to the same cell, which remembers them.

#include <memory>

#include "SimOptions.h"
#include "drivers/sim/SimLoad.h"

namespace galvo::smusim {

class Terminals {
 public:
  explicit Terminals(const TSimOptions& options);

  // `freshLoad`: a new cell at rest (the output switched on by command).
  void SwitchOn(double seconds, bool freshLoad);
  void SwitchOff(double seconds);
  void SetLevel(double seconds, double amperes);

  bool On() const { return on_; }
  double Level() const { return level_; }
  double Flowing() const { return on_ ? level_ : 0.0; }
  int OnTransitions() const { return onTransitions_; }
  bool Resistive() const { return options_.resistorOhms.has_value(); }
  double Ohms() const { return options_.resistorOhms.value_or(0.0); }

  // The voltage across the load at `seconds`, before the instrument's
  // compliance and conversion.
  double Voltage(double seconds);

 private:
  std::unique_ptr<SimLoad> MakeLoad(double seconds) const;

  TSimOptions options_;
  std::unique_ptr<SimLoad> load_;
  bool on_ = false;
  double level_ = 0.0;
  int onTransitions_ = 0;
};

}  // namespace galvo::smusim
