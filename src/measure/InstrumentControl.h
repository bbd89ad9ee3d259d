#pragma once
// Preparing the claimed instrument for a run (the claim itself is
// drivers/InstrumentClaim.h).

namespace galvo {

struct TRunContext;

// Sets every module for a run with the current record's current, all but
// the current itself; status field 906 shows the current range.
void PrepareInstrument(const TRunContext& c);
// From here the current flows: the last step before the run's timer starts.
// The current the galvanostat is set to, amperes (the setpoint times the
// range's full scale).
double SwitchCurrentOn(const TRunContext& c);

}  // namespace galvo
