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
  // The current the galvanostat is set to, amperes (the setpoint times the
  // range's full scale).
  double Source(Real48 amperes);

 private:
  DacLibrary& dac_;
  const TCalibrationTable& calibration_;
  Extended fullScale_;
  std::uint8_t dacRange_;
};

}  // namespace galvo
