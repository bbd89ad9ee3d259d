#pragma once
// The commands of the Analysis menu that work on the transition: Transition
// time (key T) and Cell constants.

#include <cstdint>
#include <filesystem>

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
  const std::filesystem::path& programConf;  // galvotrace.conf
};

// Finds the transitions of the points, marks the first on the graph and
// shows the box with tau, E(tau/4), i tau^1/2, the concentration when the
// cell constants are set, and the method, then the fit's residual, the
// tangents' tau and the ohmic drop, and each later transition below; or "No
// transition found" with the reason.
void ShowTransitionTime(const TTransitionContext& c);

// The cell constants dialog on the constants of galvotrace.conf; OK writes
// them there (the file's other lines as they were).
void EditCellConstants(TShell& shell, const std::filesystem::path& programConf);

}  // namespace galvo
