/*
 * Scans a run's points against the potential axis and words a notice only if none lies on it; the
 * first point found on the axis ends the scan.
 */
#include "measure/OffAxisNotice.h"

#include <algorithm>

#include "data/DataPoint.h"
#include "units/AxisScale.h"

namespace galvo {

std::optional<std::string> OffAxisNotice(const TDataPointList& points, const TAxisScale& potentialScale) {
  if (points.empty()) return std::nullopt;
  // A zoom can leave the axis reversed; the graph shows the span between its ends.
  const Extended a = potentialScale.minimum.Value();
  const Extended b = potentialScale.maximum.Value();
  const Extended low = std::min(a, b);
  const Extended high = std::max(a, b);
  bool above = false;
  bool below = false;
  for (const TDataPoint& p : points) {
    const Extended u = p.potential.Value();
    if (u > high)
      above = true;
    else if (u < low)
      below = true;
    else
      return std::nullopt;
  }
  // At least one flag is set here. On an axis from 0 to 1, points 1.2 and 1.5 give "above", 1.2
  // and -0.1 "outside".
  const char* where = above && below ? "outside" : above ? "above" : "below";
  return std::string("All points lie ") + where + " the potential axis" + std::string(kShowThemText);
}

}  // namespace galvo
