#pragma once
// "Options > Potential limits...": the dialog on the run's potential limits,
// which are kept in galvotrace.conf.

#include <filesystem>
#include <string_view>

namespace galvo {

class TShell;
struct TPotentialLimits;

// The help chapter F1 opens in the dialog.
inline constexpr std::string_view kPotentialLimitsHelp = "galvtrac.html#limits";

// On OK with changed limits they are taken and written to `confFile` (its
// other lines kept); a file that cannot be written is told, and the limits
// still hold for this session. OK without a change writes nothing.
void EditPotentialLimits(TShell& shell, TPotentialLimits& limits, const std::filesystem::path& confFile);

}  // namespace galvo
