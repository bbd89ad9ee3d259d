#include "data/RunSteps.h"

#include <algorithm>
#include <cmath>

#include "core/Rounding.h"

namespace galvo {
namespace {

// A duration in whole periods: at least one, so every step is measured.
int PeriodsOf(Real48 duration, Extended period) {
  const Extended quotient = duration.Value() / period;
  if (!(quotient < kMaxPeriods + 1)) return kMaxPeriods + 1;
  return static_cast<int>(std::max<std::int64_t>(1, RoundHalfEven(quotient)));
}

bool Passed(const TProgrammeItem& item, double potential) {
  if (!item.until) return false;
  const double until = static_cast<double>(item.until->Value());
  return item.current.Value() > 0 ? potential > until : potential < until;
}

}  // namespace

int LastPointIndex(Extended timeMax, Real48 period) {
  const Extended p = period.Value();
  if (!(p > 0)) return -1;
  const Extended quotient = timeMax / p;
  if (quotient > kMaxPeriods) return kMaxPeriods;
  const std::int64_t n = RoundHalfEven(quotient);
  return n < 0 ? -1 : static_cast<int>(n);
}

Real48 StepLevel(const TRunStep& step, int period) {
  if (step.kind != StepKind::Ramp || step.rampPeriods == 0) return step.current;
  const Extended a = step.current.Value(), b = step.finalCurrent.Value();
  const Extended at = std::clamp<Extended>(static_cast<Extended>(period) + 0.5L, 0, step.rampPeriods);
  return Real48::FromValueSaturating(a + (b - a) * at / step.rampPeriods);
}

Real48 SetpointAt(std::span<const TRunStep> steps, std::size_t i) {
  if (steps.empty()) return Real48{};
  if (i == 0) return StepLevel(steps.front(), 0);
  // The step whose periods hold the one that ends at point i: the last one
  // that began before it.
  const auto after = std::partition_point(steps.begin(), steps.end(),
                                          [i](const TRunStep& s) { return std::size_t{s.firstPoint} < i; });
  const TRunStep& step = after == steps.begin() ? steps.front() : *(after - 1);
  return StepLevel(step, static_cast<int>(i - 1 - step.firstPoint));
}

std::string_view StepKindName(StepKind kind) {
  switch (kind) {
    case StepKind::Rest: return "rest";
    case StepKind::Ramp: return "ramp";
    case StepKind::Step: break;
  }
  return "step";
}

std::string_view StepEndName(StepEnd end) {
  switch (end) {
    case StepEnd::Duration: return "duration";
    case StepEnd::Potential: return "potential";
    case StepEnd::Limit: return "limit";
    case StepEnd::TimeAxis: return "time_axis";
    case StepEnd::Escape: return "escape";
    case StepEnd::Interrupted: return "interrupted";
    case StepEnd::Running: break;
  }
  return "running";
}

TStepFollower::TStepFollower(const TCurrentProgramme& programme, Real48 recordCurrent, Real48 period, int lastPoint)
    : programme_(programme), period_(period.Value()), lastPoint_(lastPoint) {
  // Room for a step a point: no allocation while the run follows.
  steps_.reserve(programme.empty() ? 1 : static_cast<std::size_t>(std::max(lastPoint, 0)) + 1);
  if (programme.empty()) {
    level_ = recordCurrent;
    steps_.push_back(TRunStep{0, StepKind::Step, StepEnd::Running, recordCurrent, recordCurrent, 0});
    return;
  }
  Begin(0, 0);
}

void TStepFollower::Begin(std::size_t item, int firstPoint) {
  const TProgrammeItem& p = programme_.items[item];
  item_ = item;
  first_ = firstPoint;
  periods_ = p.duration && period_ > 0 ? PeriodsOf(*p.duration, period_) : 0;
  TRunStep step{static_cast<std::uint16_t>(firstPoint), p.kind, StepEnd::Running, p.current, p.finalCurrent, 0};
  if (p.kind == StepKind::Ramp) step.rampPeriods = static_cast<std::uint16_t>(std::min(periods_, 65535));
  steps_.push_back(step);
  level_ = StepLevel(step, 0);
}

TStepFollower::TNext TStepFollower::AfterPoint(int index, double potential) {
  TNext next;
  next.level = level_;
  if (programme_.empty() || steps_.back().end != StepEnd::Running) return next;
  const TProgrammeItem& item = programme_.items[item_];
  const int done = index - first_;
  // At least one period at the step's own current before "until" counts.
  const bool byPotential = done >= 1 && Passed(item, potential);
  const bool byTime = periods_ > 0 && done >= periods_;
  if (!byPotential && !byTime) {
    if (item.kind == StepKind::Ramp) {
      const Real48 level = StepLevel(steps_.back(), done);
      next.changed = !(level == level_);
      next.level = level_ = level;
    }
    return next;
  }
  steps_.back().end = byPotential ? StepEnd::Potential : StepEnd::Duration;
  std::size_t following = item_ + 1;
  if (following == programme_.items.size()) {
    following = 0;
    ++round_;
  }
  // No step begins where no period follows.
  if (round_ >= programme_.repeat || index >= lastPoint_) {
    next.ended = true;
    return next;
  }
  const Real48 before = level_;
  Begin(following, index);
  next.changed = !(level_ == before);
  next.level = level_;
  return next;
}

void TStepFollower::Finish(StepEnd end) {
  if (!steps_.empty() && steps_.back().end == StepEnd::Running) steps_.back().end = end;
}

std::vector<TRunStep> ReplaySteps(const TCurrentProgramme& programme, Real48 recordCurrent, Real48 period,
                                  int lastPoint, std::optional<Real48> limitAbove, std::optional<Real48> limitBelow,
                                  std::span<const TDataPoint> points) {
  TStepFollower follower(programme, recordCurrent, period, lastPoint);
  const Extended above = limitAbove ? limitAbove->Value() : HUGE_VALL;
  const Extended below = limitBelow ? limitBelow->Value() : -HUGE_VALL;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Extended v = points[i].potential.Value();
    // As in the run: the point that passes a limit is the last, and the
    // programme is not asked about it.
    if (v > above || v < below) {
      follower.Finish(StepEnd::Limit);
      break;
    }
    if (follower.AfterPoint(static_cast<int>(i), static_cast<double>(v)).ended) break;
  }
  const bool full = lastPoint >= 0 && points.size() == static_cast<std::size_t>(lastPoint) + 1;
  follower.Finish(full ? StepEnd::TimeAxis : StepEnd::Interrupted);
  std::vector<TRunStep> steps = follower.steps();
  return steps;
}

}  // namespace galvo
