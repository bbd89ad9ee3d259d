#include "measure/RunDisplay.h"

#include <string>

#include "core/Rounding.h"
#include "graph/GraphView.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "units/AxisScale.h"

namespace galvo {
namespace {

// The value in the axis unit with the axis decimals, a blank, the unit name.
std::string Readout(Extended value, const TAxisScale& scale) {
  const Extended multiplier = scale.unitMultiplier.Value();
  const Extended shown = multiplier != 0 ? value / multiplier : value;
  return FormatFixed(shown, scale.decimals) + " " + scale.unitName;
}

}  // namespace

void TWindowRunDisplay::PlotPoint(Extended time, Extended potential) { graph_.PlotPoint(time, potential, surface_); }

void TWindowRunDisplay::ShowReadouts(Extended time, Extended potential, int index) {
  shell_.SetStatus(ids::kTimeField, Readout(time, timeScale_));
  shell_.SetStatus(ids::kPotentialField, Readout(potential, potentialScale_));
  shell_.SetStatus(ids::kIndexField, std::to_string(index));
}

bool TWindowRunDisplay::KeepAlive() { return shell_.Host().ProcessEventsDroppingInput(); }

bool TWindowRunDisplay::EscapeDown() { return shell_.Host().IsKeyDown(AsyncKey::Escape); }

void TWindowRunDisplay::RepaintNow() { shell_.RepaintNow(); }

}  // namespace galvo
