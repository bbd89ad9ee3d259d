#include "shell/ClaimMessages.h"

#include "drivers/InstrumentClaim.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {

std::string OwnersUnknownText(const TClaimResult& claim) {
  return "The instrument is not claimed: " + claim.problem +
         ". Its owner names cannot be kept there, so another program could be measuring with it unseen.";
}

void TellUnclaimed(TShell& shell, const TClaimResult& claim) {
  switch (claim.outcome) {
    case ClaimOutcome::Claimed: return;
    case ClaimOutcome::NotReady:
      shell.ShowUserMessage(msg::kSystemNotReady);
      // An instrument on a link can say why: no address, a refused
      // connection, no answer.
      if (!claim.problem.empty()) ShowProblem(shell.Host(), claim.problem);
      return;
    case ClaimOutcome::InUse: shell.ShowUserMessage(msg::kSystemInUse); return;
    case ClaimOutcome::OwnersUnknown: ShowProblem(shell.Host(), OwnersUnknownText(claim)); return;
    case ClaimOutcome::InstrumentFailed:
      ShowProblem(shell.Host(), "The instrument could not be set up: " + claim.problem);
      return;
  }
}

}  // namespace galvo
