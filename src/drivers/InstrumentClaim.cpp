#include "drivers/InstrumentClaim.h"

#include <string>

#include "drivers/AdcLibrary.h"
#include "drivers/DacLibrary.h"
#include "drivers/InstrumentAcquisition.h"
#include "drivers/OneStepClaim.h"
#include "drivers/TimersLibrary.h"
#include "drivers/VornLibrary.h"

namespace galvo {
namespace {

TClaimResult Outcome(ClaimOutcome outcome, std::uint8_t timer = 0, std::string problem = {}) {
  return TClaimResult{outcome, timer, std::move(problem)};
}

}  // namespace

TClaimResult ClaimInstrument(Instrument& in) {
  if (!in.adc->AdcIsReady() || !in.vorn->VornIsReady() || !in.dac->DacIsReady() || !in.timers->TimersIsReady())
    return Outcome(ClaimOutcome::NotReady, 0, in.acquisition ? in.acquisition->Problem() : std::string());
  if (in.claim) {
    // Owners read, decided and written in one step: of two programs claiming
    // at the same moment only one wins.
    TModuleClaim claim = in.claim->ClaimAllModules(std::string(kOwnerName));
    if (claim.timer != 0) return Outcome(ClaimOutcome::Claimed, claim.timer);
    if (claim.instrumentRefused) return Outcome(ClaimOutcome::InstrumentFailed, 0, std::move(claim.problem));
    if (!claim.problem.empty()) return Outcome(ClaimOutcome::OwnersUnknown, 0, std::move(claim.problem));
    return Outcome(ClaimOutcome::InUse);
  }
  if (!in.adc->AdcGetOwner().empty() || !in.dac->DacGetOwner().empty() || !in.vorn->VornGetOwner().empty())
    return Outcome(ClaimOutcome::InUse);
  const std::uint8_t timer = in.timers->TimersFindFree();
  if (timer == 0) return Outcome(ClaimOutcome::InUse);
  const std::string owner(kOwnerName);
  in.vorn->VornSetOwner(owner);
  in.adc->AdcSetOwner(owner);
  in.dac->DacSetOwner(owner);
  in.timers->TimersSetOwner(timer, owner);
  return Outcome(ClaimOutcome::Claimed, timer);
}

void ReleaseInstrument(Instrument& in, std::uint8_t timerNumber) {
  in.dac->DacSetOutput(0.0);
  in.vorn->VornReset();
  in.vorn->VornSetOwner("");
  in.adc->AdcSetOwner("");
  in.dac->DacSetOwner("");
  in.timers->TimersSetOwner(timerNumber, "");
}

}  // namespace galvo
