#pragma once
// An instrument that paces its own readings: a source-measure unit on a
// link, with its own timer, integration and reading buffer, cannot answer a
// conversion in microseconds the way a card's ADC does. Such a driver offers
// this beside its four modules (Instrument::acquisition); a run then takes
// its points from it instead of from the card-paced sampling loop. The claim,
// the ranges, the current (DacSetOutput) and the release still go through
// the four modules, so the calibrations, the module test and the ADC input
// dialog work as with a card.
//
// Every call returns within the time it is given: a reply that does not come
// is a failure, never a hang.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace galvo {

// What a run asks of the instrument. Every real is a Real48 value.
struct TRunPlan {
  double period = 0.0;  // seconds between points
  int lastPoint = -1;   // n: the run takes points 0 .. n at i x period
  // The source level the run sets, amperes (the current calibration applied),
  // and the current range the run selected (VornGetRange).
  double current = 0.0;
  std::uint8_t currentRange = 0;
  // The largest magnitude the run sources, amperes: a programme's largest
  // current (the level above is its first); 0 when it is the level's.
  double largestCurrent = 0.0;
  // The run follows a programme whose current changes between points. Read
  // point by point, the program sets each new current through DacSetOutput
  // after a reading and before the next is due; a buffered run's readings are
  // taken before the program sees one, so the instrument must source the
  // levels below itself, one for each reading.
  bool currentChanges = false;
  // The programme has a step that ends "until" a potential: the program
  // decides it on each reading as it comes, which no list set up before the
  // run can follow.
  bool watchesPotential = false;
  // A buffered run that follows a programme: the current each reading is taken
  // at, amperes as the programme gives it (point i at the current of the
  // period that ends at it, point 0 at the first), in order. There are fewer
  // than lastPoint + 1 when the programme ends first: the run ends with its
  // last. Empty for every other run.
  std::vector<double> levels;
  // The same levels as the DAC setpoints the run's current calibration makes
  // of them, each what DacSetOutput would be given for it, so the instrument
  // sources from its list exactly what a paced run sets. Filled in with the
  // level and range once the instrument is prepared; empty before.
  std::vector<double> setpoints;
  std::uint8_t electrodes = 2;
  // Readings up to +- this many volts are expected (the measure range).
  double potentialSpan = 1.0;
  // The potential limits in force, volts; infinite where none is set.
  double limitAbove = std::numeric_limits<double>::infinity();
  double limitBelow = -std::numeric_limits<double>::infinity();
  // The readings are fetched after the run (the fast regime); otherwise
  // each point is wanted as soon as it is read.
  bool buffered = false;

  // The readings the instrument takes: one per level where the run has
  // them, else points 0 .. lastPoint.
  int Readings() const { return levels.empty() ? lastPoint + 1 : static_cast<int>(levels.size()); }
  // The instrument steps the current itself from its list: nothing is to
  // be set between the readings.
  bool SourcesList() const { return buffered && !levels.empty(); }
};

// One point as the instrument measured it.
struct TInstrumentReading {
  double volts = 0.0;  // before the potential calibration, full resolution
  // When the instrument took it, seconds after it took point 0; NaN where
  // the instrument keeps no time.
  double seconds = std::numeric_limits<double>::quiet_NaN();
  bool compliance = false;  // the source was at its compliance voltage
};

enum class ReadingStep {
  Reading,  // `reading` holds the next point
  Waiting,  // not yet: ask again (the window has its turn in between)
  Failed,   // the run cannot go on: Problem() says why
};

class InstrumentAcquisition {
 public:
  virtual ~InstrumentAcquisition() = default;

  // Empty when the instrument can make this run; otherwise why not, in
  // words for the user, naming the instrument's limit and what would fit
  // (a buffer too small, a list of levels too long, a period too short, a
  // current beyond its ranges, a programme it cannot follow). Asked after
  // the claim and before any current flows; the plan's setpoints are not
  // known yet.
  virtual std::string RefusePlan(const TRunPlan& plan) = 0;

  // Called once the current flows (the four modules have set it at the
  // first level; for a plan with a list of setpoints they leave it at zero
  // and the list's first reading starts it): sets up the readings, and the
  // list where the plan has one, and starts the run's clock, point 0 being
  // due at once.
  // False when the instrument refused or did not answer (Problem()).
  virtual bool StartRun(const TRunPlan& plan) = 0;

  // The next point's reading, in order, when it is there before `deadline`
  // (seconds on the run's clock); Waiting when the deadline came first.
  virtual ReadingStep NextReading(double deadline, TInstrumentReading& reading) = 0;

  // Seconds since StartRun, on a steady clock.
  virtual double RunElapsed() = 0;

  // Ends the run however it ended (last point, Esc, a limit, a failure):
  // stops the readings, switches the output off and asks the instrument
  // for its errors. Empty when all was well; otherwise the instrument's
  // own words. Called once after every StartRun, successful or not.
  virtual std::string EndRun() = 0;

  // After EndRun: false when the output could not be switched off (the link
  // is gone and the instrument does not answer): the user must switch it off
  // at the instrument.
  virtual bool OutputSwitchedOff() = 0;

  // Why the last StartRun or NextReading failed, or why the instrument is
  // not ready (no address set, the link refused, no answer), quoting the
  // instrument where it said something.
  virtual std::string Problem() = 0;

  // For the module test, asked without a claim: the instrument's own
  // identification, and its self-test's result in words (run only while no
  // program holds the instrument; otherwise says so).
  virtual std::string Identity() = 0;
  virtual std::string SelfTest() = 0;
};

}  // namespace galvo
