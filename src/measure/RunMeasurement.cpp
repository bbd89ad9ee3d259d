#include "measure/RunMeasurement.h"

#include "data/CurrentProgramme.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "data/RunProgramme.h"
#include "drivers/AdcLibrary.h"
#include "drivers/InstrumentClaim.h"
#include "drivers/TimersLibrary.h"
#include "files/Experiment.h"
#include "files/JournalRecovery.h"
#include "graph/GraphView.h"
#include "measure/Acquisition.h"
#include "measure/InstrumentControl.h"
#include "measure/InstrumentRun.h"
#include "measure/MeasureContext.h"
#include "measure/OffAxisNotice.h"
#include "measure/PotentialLimits.h"
#include "measure/RunClock.h"
#include "measure/RunDisplay.h"
#include "measure/RunValues.h"
#include "measure/SamplingGuard.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/ClaimMessages.h"
#include "shell/Shell.h"
#include "shell/UserMessages.h"

namespace galvo {
namespace {

class TJournalKeeper final : public TPointKeeper {
 public:
  explicit TJournalKeeper(TExperiment& experiment) : experiment_(experiment) {}
  void KeepPoint(const TDataPoint& point) override { experiment_.KeepRunPoint(point); }

 private:
  TExperiment& experiment_;
};

// How the step still running when the run ended came to its end.
StepEnd RunEnd(const TAcquisitionResult& result) {
  if (result.limit != LimitPassed::None) return StepEnd::Limit;
  if (result.failed) return StepEnd::Interrupted;
  if (result.stopped) return StepEnd::Escape;
  return StepEnd::TimeAxis;
}

// The record's current text becomes the programme's first current, so the
// file's record tells what the run began with.
void TakeFirstCurrent(const TRunContext& c) {
  if (c.programme.empty()) return;
  TRecordState& current = c.experiment.current();
  current.record.current.Set(c.programme.FirstCurrentText());
  current.DeriveCurrent();
  c.shell.SetStatus(ids::kCurrentField, current.record.current.Get());
}

TRunProgramme BegunProgramme(const TRunContext& c) {
  return TRunProgramme{c.programme.text, c.limits.above, c.limits.below, {}};
}

}  // namespace

bool RunWasTooSlow(Extended elapsed, Extended timeMax) {
  if (timeMax == 0) return false;
  return (elapsed - timeMax) / timeMax > 0.05L;
}

void RunMeasurement(const TRunContext& c) {
  if (!c.shell.ConfirmDiscard()) return;
  const TClaimResult claim = ClaimInstrument(c.instrument);
  if (!claim.claimed()) return TellUnclaimed(c.shell, claim);
  c.run.timerNumber = claim.timer;

  WindowHost& host = c.shell.Host();
  // An instrument that paces its own readings says before anything is
  // switched whether it can make this run at all (its buffer, its speed, its
  // ranges); the old points stay when it cannot.
  InstrumentAcquisition* const paced = c.instrument.acquisition;
  const TRecordState& asked = c.experiment.current();
  TStepFollower steps(c.programme, asked.currentValue, asked.record.period,
                      LastPointIndex(asked.timeScale.maximum.Value(), asked.record.period));
  TRunPlan plan = PlanRun(c, steps.FirstLevel());
  if (paced) {
    const std::string refusal = paced->RefusePlan(plan);
    if (!refusal.empty()) {
      ReleaseInstrument(c.instrument, c.run.timerNumber);
      ShowProblem(host, refusal);
      return;
    }
  }
  TakeFirstCurrent(c);
  c.shell.SetStatus(ids::kActivityField, "Measuring");
  host.SetTitle(WindowTitle(""));
  host.SetCursor(Cursor::Busy);

  // One reading of the clock for both lines, so a run started at midnight
  // does not get the old date with the new time.
  const TCivilTime start = c.wallClock();
  TRecordState& current = c.experiment.current();
  current.record.description[0].Set(DateText(start));
  current.record.description[1].Set(TimeText(start));

  c.graph.SetPenUp();
  TDataPointList& points = c.experiment.BeginRun(BegunProgramme(c));
  c.shell.DrawGraphFrame();

  TAcquisitionResult result;
  {
    const std::unique_ptr<Surface> runSurface = host.ClientSurface();
    TCurveDrawing curve(*runSurface, c.graph.GraphRect(), c.curvePen);
    PrepareInstrument(c);
    TDacCurrent source(c);

    // Only this run's reading may be judged afterwards.
    c.run.lastElapsedTime.reset();
    TWindowRunDisplay display(c.shell, c.graph, *runSurface, current.timeScale, current.potentialScale);
    TJournalKeeper keeper(c.experiment);
    // The frame, status, title and cursor set up above reach the screen now,
    // before the current flows and the timer starts, so the window's first
    // turn of the run has only the run's own drawing to show and does not
    // delay a point.
    display.ShowRunSetUp();
    TAcquisition acquisition{*c.instrument.adc,
                             *c.instrument.timers,
                             c.run.timerNumber,
                             current.timeScale.maximum.Value(),
                             current.record.period,
                             c.calibration,
                             points,
                             c.run,
                             display,
                             keeper,
                             c.limits.Bounds(),
                             paced,
                             plan,
                             &steps,
                             &source};
    {
      TSamplingGuard guard(points.Storage());
      CompleteRunPlan(c, source, steps.FirstLevel(), acquisition.plan);
      result = Acquire(RegimeFor(current.record.period), acquisition);
    }
    ReleaseInstrument(c.instrument, c.run.timerNumber);
  }
  // Whatever the user typed or clicked during the run is dropped here too,
  // so none of it acts once the run is over.
  host.ProcessEventsDroppingInput();

  for (int id : {ids::kActivityField, ids::kTimeField, ids::kPotentialField, ids::kIndexField})
    c.shell.SetStatus(id, "");
  host.SetCursor(Cursor::Arrow);

  steps.Finish(RunEnd(result));
  c.experiment.EndRun(steps.steps());
  TellJournalProblem(c.shell, c.experiment);
  // Told once the instrument is free again, as after Esc.
  if (result.failed) ShowProblem(host, RunFailureText(result, points));
  if (!result.failed && !result.problem.empty())
    ShowProblem(host, "The instrument reported at the end of the run: " + result.problem);
  if (result.firstCompliance >= 0) host.MessageBox(ComplianceText(result, points), kProgramName, mb::kOkExclamation);
  if (result.limit != LimitPassed::None && !points.empty()) {
    const TDataPoint& last = points[points.size() - 1];
    host.MessageBox(LimitStopText(result.limit, last.potential, last.time, c.limits), kProgramName, mb::kOkInformation);
  }
  // A programme that ended before the time axis was due at its last point.
  const Extended due = result.programmeEnded && !points.empty() ? points[points.size() - 1].time.Value()
                                                                : current.timeScale.maximum.Value();
  if (c.run.lastElapsedTime && RunWasTooSlow(c.run.lastElapsedTime->Value(), due))
    c.shell.ShowUserMessage(msg::kPeriodTooShort);
  if (const auto notice = OffAxisNotice(points, current.potentialScale))
    host.MessageBox(*notice, kProgramName, mb::kOkInformation);
}

}  // namespace galvo
