#pragma once
// The steps a run made: where each began in the point list, what it sourced
// and how it ended. The run keeps them with its points (the data file's
// trailer, the journal) so that an analysis can take every step on its own,
// and a reader can tell the current of every point.
//
// A step's current flows from the time of its first point on: that point is
// measured as the step begins (for a later step, just before its current is
// set, so it ends the step before), and the step's own periods follow it.
// So a step that ends at point i is followed by one whose first point is i.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Real48.h"
#include "data/CurrentProgramme.h"
#include "data/DataPoint.h"

namespace galvo {

enum class StepEnd : std::uint8_t {
  Running = 0,      // not yet ended
  Duration = 1,     // its time was over
  Potential = 2,    // the potential passed its "until"
  Limit = 3,        // a potential limit stopped the run
  TimeAxis = 4,     // the time axis was full
  Escape = 5,       // Esc stopped the run
  Interrupted = 6,  // the instrument failed, or the program ended (a recovered journal)
};
inline constexpr std::uint8_t kStepEndLast = 6;
inline constexpr std::uint8_t kStepKindLast = 2;

struct TRunStep {
  std::uint16_t firstPoint = 0;
  StepKind kind = StepKind::Step;
  StepEnd end = StepEnd::Running;
  Real48 current;                 // amperes as the step begins (0 for a rest)
  Real48 finalCurrent;            // a ramp's last; otherwise the same as current
  std::uint16_t rampPeriods = 0;  // a ramp's periods; 0 otherwise
  bool operator==(const TRunStep&) const = default;
};

// The current of the step's period `period` (0: the one after its first
// point). A ramp is a staircase that sources, in each period, the ramp's
// current at that period's middle.
Real48 StepLevel(const TRunStep& step, int period);
// The current point i was measured at: the level of the period that ends at
// it (point 0: the first step's first level). 0 without steps.
Real48 SetpointAt(std::span<const TRunStep> steps, std::size_t i);

// n: T / p rounded to the nearest integer (halves to even), at most 16000;
// the run takes points 0 .. n. -1 (no points) when n < 0 or p <= 0.
int LastPointIndex(Extended timeMax, Real48 period);

// "rest", "step", "ramp"; "duration", "potential", "limit", "time_axis",
// "escape", "interrupted", "running".
std::string_view StepKindName(StepKind kind);
std::string_view StepEndName(StepEnd end);

// Follows a programme point by point: after each point it says whether the
// current changes and to what, or that the programme is over. Cheap and
// allocation-free per point (a run calls it between its points); pure, so a
// run can be replayed from its points.
class TStepFollower {
 public:
  // An empty programme is the single step at `recordCurrent`. The run takes
  // points 0 .. lastPoint at multiples of `period`.
  TStepFollower(const TCurrentProgramme& programme, Real48 recordCurrent, Real48 period, int lastPoint);

  // The current from point 0 on.
  Real48 FirstLevel() const { return level_; }

  struct TNext {
    bool ended = false;    // the programme is over at this point
    bool changed = false;  // the current changes to `level` now
    Real48 level;
  };
  TNext AfterPoint(int index, double potential);
  // The run ended otherwise: how, for the step still running.
  void Finish(StepEnd end);

  const std::vector<TRunStep>& steps() const { return steps_; }

 private:
  void Begin(std::size_t item, int firstPoint);

  const TCurrentProgramme& programme_;
  Extended period_;
  int lastPoint_;
  std::size_t item_ = 0;
  int round_ = 0;
  int first_ = 0;
  int periods_ = 0;  // of the running step's duration; 0 without one
  Real48 level_;
  std::vector<TRunStep> steps_;
};

// The steps a run of these points made, replayed as the run followed them:
// for a journal a run left without its steps. The last step's end is what
// the points show (the time axis, a limit, its own end), else Interrupted.
std::vector<TRunStep> ReplaySteps(const TCurrentProgramme& programme, Real48 recordCurrent, Real48 period,
                                  int lastPoint, std::optional<Real48> limitAbove, std::optional<Real48> limitBelow,
                                  std::span<const TDataPoint> points);

}  // namespace galvo
