#pragma once
// Claiming and releasing the four modules. The instrument belongs to this
// program only from a successful claim to its release: during a run and
// while a calibration dialog is open.

#include <cstdint>
#include <string_view>

#include "drivers/Instrument.h"

namespace galvo {

class TShell;

inline constexpr std::string_view kOwnerName = "Galvotrace";

// True when all four modules are ready and now carry this program's name;
// `timerNumber` is the timer found free (0 when none was). The first module
// not ready shows user message 1, the first owned by another program (or no
// free timer) user message 2; a failed claim writes no owner name at all.
bool ClaimInstrument(TShell& shell, Instrument& instrument, std::uint8_t& timerNumber);

// Output to zero, switching reset, every owner name cleared. After every
// successful claim.
void ReleaseInstrument(Instrument& instrument, std::uint8_t timerNumber);

}  // namespace galvo
