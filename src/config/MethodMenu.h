#pragma once
// How the stored methods appear in the "&Methods" menu: slot i has the
// command 519 - i; the items run from slot n (top, numbered 0) down to slot 0
// (bottom, numbered n), so the number is the one the user types to delete.

#include <string>
#include <string_view>

#include "resources/CommandIds.h"

namespace galvo {

inline constexpr int kFirstMethodCommand = cmd::kMethodSlot9;
inline constexpr int kLastMethodCommand = cmd::kMethodSlot0;

constexpr int MethodCommand(int slot) { return kLastMethodCommand - slot; }
constexpr int MethodSlot(int command) { return kLastMethodCommand - command; }

// "&k - name" with k = last - slot.
std::string MethodLabel(int lastIndex, int slot, std::string_view name);

}  // namespace galvo
