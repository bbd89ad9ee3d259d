#pragma once
// What is connected to the galvanostat's terminals. The instrument tells it
// the current it drives (from a moment on) and reads the voltage across it
// at any later moment; time only ever moves forward.

namespace galvo {

class SimLoad {
 public:
  virtual ~SimLoad() = default;
  // From `seconds` on, `amperes` flows (positive: oxidation at the working electrode).
  virtual void SetCurrent(double seconds, double amperes) = 0;
  // The potential the instrument measures at `seconds`, in volts.
  virtual double Voltage(double seconds) = 0;
};

// A reference resistor for calibration: Ohm's law up to the compliance of
// the galvanostat's output.
class ResistorLoad final : public SimLoad {
 public:
  ResistorLoad(double ohms, double compliance) : ohms_(ohms), compliance_(compliance) {}
  void SetCurrent(double, double amperes) override { amperes_ = amperes; }
  double Voltage(double) override {
    const double v = amperes_ * ohms_;
    return v > compliance_ ? compliance_ : (v < -compliance_ ? -compliance_ : v);
  }

 private:
  double ohms_;
  double compliance_;
  double amperes_ = 0.0;
};

}  // namespace galvo
