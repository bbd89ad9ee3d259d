#include "measure/Acquisition.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calib/CalibrationTable.h"
#include "core/Rounding.h"
#include "data/DataPoint.h"
#include "drivers/AdcLibrary.h"
#include "drivers/TimersLibrary.h"
#include "measure/RunValues.h"

namespace galvo {
namespace {

struct SlowRegime {
  static constexpr bool kEscapeStops = true, kPlots = true, kReadouts = true, kRepaintsAtEnd = false;
};
struct MediumRegime {
  static constexpr bool kEscapeStops = true, kPlots = true, kReadouts = false, kRepaintsAtEnd = false;
};
struct FastRegime {
  static constexpr bool kEscapeStops = false, kPlots = false, kReadouts = false, kRepaintsAtEnd = true;
};

class KeepingNothing final : public TPointKeeper {
 public:
  void KeepPoint(const TDataPoint&) override {}
};

// The per-point work both engines share, once the point's potential is
// known: stored, kept, drawn, shown, and checked against the limits. True
// when the point passed a limit and so is the run's last.
template <class R>
bool StorePoint(const TAcquisition& a, int i, Real48 t, Real48 potential, TAcquisitionResult& result) {
  a.run.lastPotential = potential;
  a.points.Append(TDataPoint{t, potential});
  a.keeper.KeepPoint(TDataPoint{t, potential});
  ++result.points;
  if constexpr (R::kPlots) a.display.PlotPoint(t.Value(), potential.Value());
  if constexpr (R::kReadouts) a.display.ShowReadouts(t.Value(), potential.Value(), i);
  // The point that passes a limit is the run's last: kept, nothing after it.
  // One comparison for both limits: a difference of doubles is positive
  // exactly when the first is the larger (subnormals keep it from rounding
  // to zero), and an absent limit's infinity gives minus infinity.
  const double v = static_cast<double>(potential.Value());
  if (std::max(v - a.limits.above, a.limits.below - v) > 0) [[unlikely]] {
    result.limit = v > a.limits.above ? LimitPassed::Above : LimitPassed::Below;
    return true;
  }
  return false;
}

// The programme's turn after a point's work: the next current set through
// `source` before the next point's sampling begins (none where the
// instrument steps it itself). True when the programme is over here.
bool FollowProgramme(const TAcquisition& a, TCurrentControl* source, int i, Real48 potential) {
  if (!a.steps) return false;
  const TStepFollower::TNext next = a.steps->AfterPoint(i, static_cast<double>(potential.Value()));
  if (next.changed && source) source->SetLevel(next.level);
  return next.ended;
}

// The scheduled time of point i, computed afresh for every point (never
// summed up).
Real48 ScheduledTime(int i, Extended p) { return Real48::FromValueSaturating(static_cast<Extended>(i) * p); }

// The card's engine: the program paces every conversion against the timer.
template <class R>
TAcquisitionResult RunPacedByCard(const TAcquisition& a) {
  AdcLibrary& adc = a.adc;
  TimersLibrary& timers = a.timers;
  const std::uint8_t timer = a.timer;
  const int n = LastPointIndex(a.timeMax, a.period);
  const Extended p = a.period.Value();
  TAcquisitionResult result;

  timers.TimersReset(timer);
  timers.TimersStart(timer);

  // Times are compared as doubles: a Real48 value is exact in a double, so
  // the comparison is the extended one, without x87 work in the loop.
  double now = 0.0;
  double nextEvents = kKeepAliveSeconds;
  double sampledUntil = 0.0;  // where the last point's sampling ended
  bool escape = false;
  const auto keepAlive = [&] {
    escape = a.display.KeepAlive() || escape;
    const double after = timers.TimersElapsed(timer);
    nextEvents = after + kKeepAliveSeconds;
    return after;
  };
  for (int i = 0; i <= n; ++i) {
    if constexpr (R::kEscapeStops) {
      if (escape || a.display.EscapeDown()) {
        result.stopped = true;
        break;
      }
    }
    const Real48 t = ScheduledTime(i, p);
    const double scheduled = static_cast<double>(t.Value());
    std::uint64_t sum = 0;  // 64 bits: no period is long enough to overflow it
    std::uint64_t count = 0;
    for (;;) {
      const double target = std::min(scheduled, nextEvents);
      do {
        adc.AdcStartConversion();
        ++count;
        sum += adc.AdcReadRaw();
      } while ((now = timers.TimersElapsed(timer)) < target);
      if (now >= scheduled) break;
      // The window's turn in the middle of a point. Should it carry the timer
      // past the point's time, the point ends with the conversions it has and
      // counts as ended on time: the window's time is not the sampling's.
      const double after = keepAlive();
      // Esc during the wait ends the run now, not at the point's time, which
      // may be hours away with the current flowing: the point waited for is
      // not taken.
      if (R::kEscapeStops && escape) break;
      if (after >= scheduled) {
        now = scheduled;
        break;
      }
    }
    if (R::kEscapeStops && escape) {  // heard in this point's wait
      result.stopped = true;
      break;
    }
    sampledUntil = now;

    // Everything else waits until the timer has reached t: it delays the
    // next point's sampling, never its scheduled time.
    const Extended mean = RoundToReal48Saturating(static_cast<Extended>(sum) / static_cast<Extended>(count));
    const Real48 potential =
        CalibratedPotential(a.calibration, adc.AdcRawToVolts(static_cast<double>(mean)), adc.AdcGetRange());
    result.conversions += count;
    if (StorePoint<R>(a, i, t, potential, result)) break;
    if (FollowProgramme(a, a.source, i, potential)) {
      result.programmeEnded = true;
      break;
    }
    // Due at a point's end: after its work, so the new segment and read-outs
    // show at once. After the last point the run's end keeps the window
    // alive, and the run is not made to look late by it.
    if (now >= nextEvents && i < n) keepAlive();
  }

  // The pace check judges the sampling: where the last point's sampling
  // ended. A run stopped with Esc records the reading at the stop, so the
  // check always judges this run.
  a.run.lastElapsedTime =
      Real48::FromValueSaturating(result.stopped || result.points == 0 ? timers.TimersElapsed(timer) : sampledUntil);
  if constexpr (R::kRepaintsAtEnd) a.display.RepaintNow();
  return result;
}

// The instrument's engine: it paces its own readings (point by point, or
// into its buffer for a fast run) and hands them over in order. The window
// has its turn whenever a reading is not there within kKeepAliveSeconds.
template <class R>
TAcquisitionResult RunPacedByInstrument(const TAcquisition& a, InstrumentAcquisition& instrument) {
  const int n = a.plan.lastPoint;
  const Extended p = a.period.Value();
  TAcquisitionResult result;
  if (!instrument.StartRun(a.plan)) {
    result.failed = true;
    result.problem = instrument.Problem();
    const std::string atEnd = instrument.EndRun();
    result.outputLeftOn = !instrument.OutputSwitchedOff();
    if (result.problem.empty()) result.problem = atEnd;
    a.run.lastElapsedTime.reset();
    return result;
  }

  // A buffered run from the instrument's list was stepped before its
  // readings came: the steps are followed for the record only.
  TCurrentControl* const source = a.plan.SourcesList() ? nullptr : a.source;
  double nextEvents = kKeepAliveSeconds;
  bool escape = false;
  // The instrument's own time of the last reading, where it keeps one: the
  // pace check judges when the instrument read, not when the link brought it.
  double readAt = 0.0;
  const auto keepAlive = [&] {
    escape = a.display.KeepAlive() || escape;
    nextEvents = instrument.RunElapsed() + kKeepAliveSeconds;
  };
  for (int i = 0; i <= n; ++i) {
    if constexpr (R::kEscapeStops) {
      if (escape || a.display.EscapeDown()) {
        result.stopped = true;
        break;
      }
    }
    TInstrumentReading reading;
    ReadingStep step = ReadingStep::Waiting;
    while ((step = instrument.NextReading(nextEvents, reading)) == ReadingStep::Waiting) {
      keepAlive();
      if (R::kEscapeStops && escape) break;
    }
    if (step == ReadingStep::Failed) {
      result.failed = true;
      result.problem = instrument.Problem();
      break;
    }
    if (step != ReadingStep::Reading) {  // Esc while waiting
      result.stopped = true;
      break;
    }
    readAt = std::isnan(reading.seconds) ? instrument.RunElapsed() : reading.seconds;
    if (reading.compliance && result.firstCompliance < 0) result.firstCompliance = i;
    ++result.conversions;
    const Real48 potential =
        CalibratedPotential(a.calibration, RoundToReal48Saturating(reading.volts), a.adc.AdcGetRange());
    if (StorePoint<R>(a, i, ScheduledTime(i, p), potential, result)) break;
    if (FollowProgramme(a, source, i, potential)) {
      result.programmeEnded = true;
      break;
    }
    if (instrument.RunElapsed() >= nextEvents && i < n) keepAlive();
  }

  const double stoppedAt = instrument.RunElapsed();
  // Output off first, before anything else is shown; the instrument's own
  // report of the run comes with it.
  std::string report = instrument.EndRun();
  result.outputLeftOn = !instrument.OutputSwitchedOff();
  if (result.problem.empty()) {
    result.problem = std::move(report);
  } else if (!report.empty() && result.problem.find(report) == std::string::npos) {
    result.problem += " " + report;
  }
  if (result.failed) {
    a.run.lastElapsedTime.reset();  // the failure is told; a late run is not
  } else {
    a.run.lastElapsedTime = Real48::FromValueSaturating(result.stopped || result.points == 0 ? stoppedAt : readAt);
  }
  if constexpr (R::kRepaintsAtEnd) a.display.RepaintNow();
  return result;
}

template <class R>
TAcquisitionResult Run(const TAcquisition& a) {
  return a.instrument ? RunPacedByInstrument<R>(a, *a.instrument) : RunPacedByCard<R>(a);
}

}  // namespace

TPointKeeper& TPointKeeper::None() {
  static KeepingNothing nothing;
  return nothing;
}

Regime RegimeFor(Real48 period) {
  const Extended p = period.Value();
  if (p >= 0.1L) return Regime::Slow;
  if (p >= 0.01L) return Regime::Medium;
  return Regime::Fast;
}

TAcquisitionResult AcquireSlow(const TAcquisition& a) { return Run<SlowRegime>(a); }
TAcquisitionResult AcquireMedium(const TAcquisition& a) { return Run<MediumRegime>(a); }
TAcquisitionResult AcquireFast(const TAcquisition& a) { return Run<FastRegime>(a); }

TAcquisitionResult Acquire(Regime regime, const TAcquisition& a) {
  switch (regime) {
    case Regime::Slow: return AcquireSlow(a);
    case Regime::Medium: return AcquireMedium(a);
    case Regime::Fast: break;
  }
  return AcquireFast(a);
}

}  // namespace galvo
