#include "measure/RunMeasurement.h"

#include "app/MainWindow.h"
#include "app/UserMessages.h"
#include "drivers/AdcLibrary.h"
#include "drivers/TimersLibrary.h"
#include "measure/Acquisition.h"
#include "measure/InstrumentControl.h"
#include "measure/RunClock.h"
#include "measure/RunDisplay.h"
#include "measure/SamplingGuard.h"

namespace galvo {

bool RunWasTooSlow(Extended elapsed, Extended timeMax) {
  if (timeMax == 0) return false;
  return (elapsed - timeMax) / timeMax > 0.05L;
}

void RunMeasurement(TMainWindow& w) {
  if (!w.ConfirmDiscard()) return;
  if (!ClaimInstrument(w)) return;

  WindowHost& host = w.host();
  w.SetStatus(ids::kActivityField, "Measuring");
  host.SetTitle(kProgramName);
  host.SetCursor(Cursor::Busy);

  // One reading of the clock for both lines, so a run started at midnight
  // does not get the old date with the new time.
  const TCivilTime start = w.wallClock();
  w.record.description[0].Set(DateText(start));
  w.record.description[1].Set(TimeText(start));

  w.graph.SetPenUp();
  w.files.modified = true;
  w.files.untitled = true;
  w.points.Clear();
  w.DrawGraphFrame();

  {
    const std::unique_ptr<Surface> runSurface = host.ClientSurface();
    TCurveDrawing curve(*runSurface, w.graph.GraphRect(), w.curvePen);
    PrepareInstrument(w);

    // Only this run's reading may be judged afterwards.
    w.run.lastElapsedTime.reset();
    TWindowRunDisplay display(w, *runSurface);
    const TAcquisition acquisition{*w.instrument().adc, *w.instrument().timers, w.run.timerNumber,
                                   w.timeScale.maximum.Value(), w.record.period, w.calibration,
                                   w.points, w.run, display};
    {
      TSamplingGuard guard;
      Acquire(RegimeFor(w.record.period), acquisition);
    }
    ReleaseInstrument(w);
  }
  // Whatever the user typed or clicked during the run is dropped here too,
  // so none of it acts once the run is over.
  host.ProcessEventsDroppingInput();

  for (int id : {ids::kActivityField, ids::kTimeField, ids::kPotentialField, ids::kIndexField}) w.SetStatus(id, "");
  host.SetCursor(Cursor::Arrow);

  if (w.run.lastElapsedTime && RunWasTooSlow(w.run.lastElapsedTime->Value(), w.timeScale.maximum.Value()))
    w.ShowUserMessage(msg::kPeriodTooShort);
}

}  // namespace galvo
