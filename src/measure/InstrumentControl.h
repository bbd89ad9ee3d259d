#pragma once
// Claiming, preparing and releasing the four modules. The instrument belongs
// to this program only from a successful claim to its release: during a run
// and while a calibration dialog is open.

#include <string_view>

namespace galvo {

class TMainWindow;

inline constexpr std::string_view kOwnerName = "Galvotrace";

// True when all four modules are ready and now carry this program's name.
// The first module not ready shows user message 1, the first owned by
// another program (or no free timer) user message 2; a failed claim writes
// no owner name at all.
bool ClaimInstrument(TMainWindow& w);

// Output to zero, switching reset, every owner name cleared. After every
// successful claim.
void ReleaseInstrument(TMainWindow& w);

// Sets every module for a run with the current record's current; at its end
// the current flows and status field 906 shows the current range.
void PrepareInstrument(TMainWindow& w);

}  // namespace galvo
