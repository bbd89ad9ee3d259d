#pragma once
// The run's side of the main window: the curve on the run surface, the
// read-outs in the status fields, and the window kept alive while the run
// samples without returning to the event loop.

#include "measure/Acquisition.h"

namespace galvo {

class TMainWindow;
class Surface;

class TWindowRunDisplay final : public TRunDisplay {
 public:
  // The surface is the run surface: clipped to the graph rectangle, with the
  // curve pen selected.
  TWindowRunDisplay(TMainWindow& w, Surface& runSurface) : w_(w), surface_(runSurface) {}

  void PlotPoint(Extended time, Extended potential) override;
  void ShowReadouts(Extended time, Extended potential, int index) override;
  bool KeepAlive() override;
  bool EscapeDown() override;
  void RepaintNow() override;

 private:
  TMainWindow& w_;
  Surface& surface_;
};

}  // namespace galvo
