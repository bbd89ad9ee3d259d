#include "measure/RunDisplay.h"

#include <string>

#include "app/MainWindow.h"
#include "core/Rounding.h"

namespace galvo {
namespace {

// The value in the axis unit with the axis decimals, a blank, the unit name.
std::string Readout(Extended value, const TAxisScale& scale) {
  const Extended multiplier = scale.unitMultiplier.Value();
  const Extended shown = multiplier != 0 ? value / multiplier : value;
  return FormatFixed(shown, scale.decimals) + " " + scale.unitName;
}

}  // namespace

void TWindowRunDisplay::PlotPoint(Extended time, Extended potential) { w_.PlotPoint(time, potential, surface_); }

void TWindowRunDisplay::ShowReadouts(Extended time, Extended potential, int index) {
  w_.SetStatus(ids::kTimeField, Readout(time, w_.timeScale));
  w_.SetStatus(ids::kPotentialField, Readout(potential, w_.potentialScale));
  w_.SetStatus(ids::kIndexField, std::to_string(index));
}

bool TWindowRunDisplay::KeepAlive() { return w_.host().ProcessEventsDroppingInput(); }

bool TWindowRunDisplay::EscapeDown() { return w_.host().IsKeyDown(AsyncKey::Escape); }

void TWindowRunDisplay::RepaintNow() { w_.RepaintNow(); }

}  // namespace galvo
