#pragma once
// The run's side of the window: the new points drawn by the graph view on
// the run surface, the read-outs in the status fields, and the window kept
// alive while the run samples without returning to the event loop.

#include "measure/Acquisition.h"

namespace galvo {

class Surface;
class TGraphView;
class TShell;
struct TAxisScale;

class TWindowRunDisplay final : public TRunDisplay {
 public:
  // The surface is the run surface: clipped to the graph rectangle, with the
  // curve pen selected.
  TWindowRunDisplay(TShell& shell, TGraphView& graph, Surface& runSurface, const TAxisScale& timeScale,
                    const TAxisScale& potentialScale)
      : shell_(shell), graph_(graph), surface_(runSurface), timeScale_(timeScale), potentialScale_(potentialScale) {}

  // A turn of the window before the run's timer starts, showing what was
  // set up for the run; Esc heard in it counts as heard in the run.
  void ShowRunSetUp();

  void PlotPoint(Extended time, Extended potential) override;
  void ShowReadouts(Extended time, Extended potential, int index) override;
  bool KeepAlive() override;
  bool EscapeDown() override;
  void RepaintNow() override;

 private:
  TShell& shell_;
  TGraphView& graph_;
  Surface& surface_;
  const TAxisScale& timeScale_;
  const TAxisScale& potentialScale_;
  bool escapeBeforeStart_ = false;
};

}  // namespace galvo
