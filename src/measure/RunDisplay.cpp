#include "measure/RunDisplay.h"

#include <string>
#include <utility>

#include "graph/GraphView.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "units/AxisScale.h"
#include "units/AxisValueText.h"

namespace galvo {

void TWindowRunDisplay::PlotPoint(Extended time, Extended potential) { graph_.PlotPoint(time, potential, surface_); }

void TWindowRunDisplay::ShowReadouts(Extended time, Extended potential, int index) {
  shell_.SetStatus(ids::kTimeField, AxisValueText(time, timeScale_));
  shell_.SetStatus(ids::kPotentialField, AxisValueText(potential, potentialScale_));
  shell_.SetStatus(ids::kIndexField, std::to_string(index));
}

void TWindowRunDisplay::ShowRunSetUp() { escapeBeforeStart_ = shell_.Host().ProcessEventsDroppingInput(); }

bool TWindowRunDisplay::KeepAlive() {
  return shell_.Host().ProcessEventsDroppingInput() || std::exchange(escapeBeforeStart_, false);
}

bool TWindowRunDisplay::EscapeDown() { return escapeBeforeStart_ || shell_.Host().IsKeyDown(AsyncKey::Escape); }

void TWindowRunDisplay::RepaintNow() { shell_.RepaintNow(); }

}  // namespace galvo
