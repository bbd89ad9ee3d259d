#include "shell/ClaimMessages.h"

#include "drivers/InstrumentClaim.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {

std::string OwnersUnknownText(const ClaimResult& claim) {
  return "The instrument is not claimed: " + claim.problem +
         ". Its owner names cannot be kept there, so another program could be measuring with it unseen.";
}

void TellUnclaimed(TShell& shell, const ClaimResult& claim) {
  switch (claim.outcome) {
    case ClaimOutcome::Claimed: return;
    case ClaimOutcome::NotReady: shell.ShowUserMessage(msg::kSystemNotReady); return;
    case ClaimOutcome::InUse: shell.ShowUserMessage(msg::kSystemInUse); return;
    case ClaimOutcome::OwnersUnknown: ShowProblem(shell.Host(), OwnersUnknownText(claim)); return;
  }
}

}  // namespace galvo
