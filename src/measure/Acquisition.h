#pragma once
// The three acquisition regimes of a run. All three share one sampling
// scheme: point i belongs to the scheduled time i x period, and its
// potential is the mean of as many conversions as fit between the end of the
// previous point's work and the moment the timer reaches that time. They
// differ in what else they do per point:
//
//   AcquireSlow    (p >= 0.1 s)         Esc stops, curve drawn, read-outs 903-905
//   AcquireMedium  (0.01 s <= p < 0.1)  Esc stops, curve drawn
//   AcquireFast    (p < 0.01 s)         nothing; the whole curve is painted at the end
//
// In every regime the window is kept alive: at most every kKeepAliveSeconds
// of timer time, and never inside the sampling loop itself, the display
// processes pending events while dropping the user's input. A long period is
// waited for in slices of that length; the conversions of all slices count
// into the same point. A turn that falls due as a point ends comes after the
// point's work, and none comes after the last point: the run's own end keeps
// the window alive, and the pace check judges only where the sampling ended.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Real48.h"
#include "data/DataPoint.h"
#include "data/RunSteps.h"
#include "drivers/InstrumentAcquisition.h"

namespace galvo {

class AdcLibrary;
class InstrumentAcquisition;
class TimersLibrary;
class TDataPointList;
struct TCalibrationTable;
struct TRunValues;

inline constexpr double kKeepAliveSeconds = 0.025;

// What a regime does on the window between samples.
class TRunDisplay {
 public:
  virtual ~TRunDisplay() = default;
  // One more vertex of the curve.
  virtual void PlotPoint(Extended time, Extended potential) = 0;
  // The newest sample in the status fields (slow regime only).
  virtual void ShowReadouts(Extended time, Extended potential, int index) = 0;
  // Paints and handles system events, drops all user input; true when Esc
  // went down since the last call.
  virtual bool KeepAlive() = 0;
  // The asynchronous state of the Esc key now.
  virtual bool EscapeDown() = 0;
  // Repaints the whole window at once.
  virtual void RepaintNow() = 0;
};

// Where a run's points are kept beside the list until they are saved (the
// run journal). Every regime hands over each point in its per-point work,
// after the timer has reached its time: a copy and a counter, so that a kill
// during a fast run loses no more than one during a slow one.
class TPointKeeper {
 public:
  virtual ~TPointKeeper() = default;
  virtual void KeepPoint(const TDataPoint& point) = 0;
  // Keeps nothing.
  static TPointKeeper& None();
};

// Sets the current a programme asks for, between points: never inside the
// sampling of a point, so a point's conversions all see one current.
class TCurrentControl {
 public:
  virtual ~TCurrentControl() = default;
  // The source at this many amperes from now on.
  virtual void SetLevel(Real48 amperes) = 0;
};

// The potential limits as the loop compares them, in volts: infinite where
// none is set, so a point is checked by one test either way.
struct TLimitBounds {
  double above = std::numeric_limits<double>::infinity();
  double below = -std::numeric_limits<double>::infinity();
};

enum class LimitPassed { None, Above, Below };

struct TAcquisition {
  AdcLibrary& adc;
  TimersLibrary& timers;
  std::uint8_t timer;
  Extended timeMax;  // T, seconds: the time axis maximum
  Real48 period;     // p, seconds
  const TCalibrationTable& calibration;
  TDataPointList& points;  // empty at the start; appended to, never grown
  TRunValues& run;         // last potential and last elapsed time are written
  TRunDisplay& display;
  TPointKeeper& keeper = TPointKeeper::None();
  TLimitBounds limits{};
  // Where the instrument paces its own readings, it and the run it was
  // asked for (already checked with RefusePlan, the current already
  // flowing): the points then come from it, and it is ended before the
  // regime returns. Otherwise the card is sampled through adc and timers.
  InstrumentAcquisition* instrument = nullptr;
  TRunPlan plan{};
  // The programme the run follows after each point's work, and what sets
  // its currents; without one the current stays as it was switched on. An
  // instrument that sources the plan's setpoints from its own list steps
  // the current itself: the steps are followed, `source` is left alone.
  TStepFollower* steps = nullptr;
  TCurrentControl* source = nullptr;
};

struct TAcquisitionResult {
  std::size_t points = 0;
  std::uint64_t conversions = 0;
  bool stopped = false;  // Esc ended the run before its last point
  // The run ended at its last point because that point passed a limit.
  LimitPassed limit = LimitPassed::None;
  // An instrument that paces its own readings failed: the run ended there,
  // with the points read before; `problem` quotes the instrument.
  bool failed = false;
  // What the instrument reported at the run's end (its error queue), or why
  // it failed.
  std::string problem;
  // The first point the instrument read at its compliance voltage; -1: none.
  int firstCompliance = -1;
  // The instrument's output could not be switched off at the end (its link
  // is gone): the user must switch it off there.
  bool outputLeftOn = false;
  // The run ended where its programme ended, before the time axis was full.
  bool programmeEnded = false;
};

enum class Regime { Slow, Medium, Fast };
// By the period compared in extended precision with 0.1 and 0.01. The Real48
// nearest to either lies slightly above it, so 100 ms is slow, 10 ms medium.
Regime RegimeFor(Real48 period);

TAcquisitionResult AcquireSlow(const TAcquisition& a);
TAcquisitionResult AcquireMedium(const TAcquisition& a);
TAcquisitionResult AcquireFast(const TAcquisition& a);
TAcquisitionResult Acquire(Regime regime, const TAcquisition& a);

}  // namespace galvo
