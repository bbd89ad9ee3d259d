#pragma once
// Telling the user why the instrument was not claimed: user message 1 when
// a module is not ready, 2 when another program holds it, and a box naming
// the reason when nobody can tell who holds it.

#include <string>

namespace galvo {

class TShell;
struct TClaimResult;

// The text of the box for a claim whose owners are unknown.
std::string OwnersUnknownText(const TClaimResult& claim);

// Shows what a failed claim means for the user; a successful one shows
// nothing.
void TellUnclaimed(TShell& shell, const TClaimResult& claim);

}  // namespace galvo
