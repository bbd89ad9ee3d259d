#pragma once
// Claiming and releasing the four modules. The instrument belongs to this
// program only from a successful claim to its release: during a run and
// while a calibration dialog is open.

#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/Instrument.h"

namespace galvo {

inline constexpr std::string_view kOwnerName = "Galvotrace";

enum class ClaimOutcome {
  Claimed,
  NotReady,  // a module is not ready
  InUse,     // a module is owned by another program, or no timer is free
  // Who else owns the modules cannot be known (the backend says why): a claim
  // then could let two programs measure at once, so none is made.
  OwnersUnknown,
  // The instrument would be free but refused to be set up, or did not answer.
  InstrumentFailed,
};

struct TClaimResult {
  ClaimOutcome outcome = ClaimOutcome::NotReady;
  std::uint8_t timer = 0;  // the timer found free, for the release
  // OwnersUnknown, InstrumentFailed: why, in words for the user; NotReady:
  // why, where the instrument can tell (else empty).
  std::string problem;

  bool claimed() const { return outcome == ClaimOutcome::Claimed; }
};

// Claimed when all four modules are ready and now carry this program's
// name. The modules are asked in the order ADC, VORN, DAC, TIMERS; a failed
// claim writes no owner name at all.
TClaimResult ClaimInstrument(Instrument& instrument);

// Output to zero, switching reset, every owner name cleared. After every
// successful claim.
void ReleaseInstrument(Instrument& instrument, std::uint8_t timerNumber);

}  // namespace galvo
