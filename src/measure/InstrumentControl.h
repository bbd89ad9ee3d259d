#pragma once
// Preparing the claimed instrument for a run (the claim itself is
// drivers/InstrumentClaim.h).

namespace galvo {

struct TRunContext;

// Sets every module for a run with the current record's current; at its end
// the current flows and status field 906 shows the current range.
void PrepareInstrument(const TRunContext& c);

}  // namespace galvo
