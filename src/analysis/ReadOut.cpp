/*
 * Turns one point of the list into status texts using the current axis scales, without touching
 * marks or picture.
 */
#include "analysis/ReadOut.h"

#include <string>

#include "analysis/AnalysisContext.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "units/AxisValueText.h"

namespace galvo {

void ShowPointReadOut(const TAnalysisContext& c, std::size_t index) {
  // The index must lie below the list's size; it is not checked here.
  const TDataPoint& p = c.points[index];
  c.shell.SetStatus(ids::kTimeField, AxisValueText(p.time.Value(), c.current.timeScale));
  c.shell.SetStatus(ids::kPotentialField, AxisValueText(p.potential.Value(), c.current.potentialScale));
  c.shell.SetStatus(ids::kIndexField, std::to_string(index));
}

}  // namespace galvo
