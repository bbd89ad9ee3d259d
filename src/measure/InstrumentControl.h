#pragma once
// Preparing the claimed instrument for a run (the claim itself is
// drivers/InstrumentClaim.h).

#include <cstdint>

#include "core/Real48.h"
#include "measure/Acquisition.h"

namespace galvo {

class DacLibrary;
struct TCalibrationTable;
struct TRunContext;

// The largest magnitude of current the run sources: its programme's, or the
// record's current without one. The range is selected for it.
Real48 RunLargestCurrent(const TRunContext& c);

// Sets every module for a run with the current record's current (the range
// for the programme's largest), all but the current itself; status field
// 906 shows the current range.
void PrepareInstrument(const TRunContext& c);

// The run's currents through the DAC, on the range PrepareInstrument
// selected, each with the current calibration of that range.
class TDacCurrent final : public TCurrentControl {
 public:
  explicit TDacCurrent(const TRunContext& c);
  void SetLevel(Real48 amperes) override { Source(amperes); }
  // Sets the DAC to the setpoint for `amperes`; the current the galvanostat
  // is then set to, amperes.
  double Source(Real48 amperes);
  // The setpoint for `amperes`: the fraction of the range's full scale,
  // corrected by the current calibration of the range the DAC reports.
  Real48 Setpoint(Extended amperes) const;
  // What the galvanostat sources at that setpoint, amperes.
  double Sourced(Real48 setpoint) const { return static_cast<double>(setpoint.Value() * fullScale_); }

 private:
  DacLibrary& dac_;
  const TCalibrationTable& calibration_;
  Extended fullScale_;
  std::uint8_t dacRange_;
};

}  // namespace galvo
