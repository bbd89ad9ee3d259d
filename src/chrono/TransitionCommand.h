#pragma once
// The commands of the Analysis menu that work on the transition: Transition
// time (key T) and Cell constants.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "chrono/CellConstants.h"
#include "data/RunSteps.h"

namespace galvo {

class TDataPointList;
class TShell;
class TTransitionMark;
struct TRecordState;

struct TTransitionContext {
  TShell& shell;
  const TRecordState& current;
  const TDataPointList& points;
  std::uint64_t pointsRevision;  // of the experiment's points, kept by the mark
  TTransitionMark& mark;
  // As galvotrace.conf gave them at start-up, or the Cell constants dialog since.
  const std::optional<TCellConstants>& cellConstants;
  const std::filesystem::path& programConf;  // galvotrace.conf
  // The steps of the programme the points were measured with; none or one:
  // a run of one step at the record's current.
  std::span<const TRunStep> steps;
};

// Finds the transitions of the points, marks the first on the graph and
// shows the box with tau, E(tau/4), i tau^1/2, the concentration when the
// cell constants are set, and the method, then the fit's residual, the
// tangents' tau and the ohmic drop, and each later transition below; or "No
// transition found" with the reason.
void ShowTransitionTime(const TTransitionContext& c);

// The help chapter F1 opens in the Cell constants dialog.
inline constexpr std::string_view kCellConstantsHelp = "galvtrac.html#cell-constants";

// The cell constants dialog on the constants in use; OK makes the ones typed
// those in use and writes them to galvotrace.conf, read again first (the
// file's other lines as they are then).
void EditCellConstants(TShell& shell, std::optional<TCellConstants>& constants,
                       const std::filesystem::path& programConf);

}  // namespace galvo
