#pragma once
// Analysis > Fit axes to data: both axis ranges set to the points with round
// bounds, written as axis texts in a unit of the axis's table and read by
// the axis parser. Like a zoom, it is a look: the stored method keeps its
// ranges, and the zoom's saved texts bring the earlier axes back
// (analysis/ZoomRectangle.h).

#include <optional>
#include <string>

#include "core/Real48.h"
#include "units/AxisScale.h"
#include "units/UnitTable.h"

namespace galvo {

class TDataPointList;
class TShell;
struct TRecordState;

struct TFittedTexts {
  std::string minText;  // the number alone (it takes the maximum's unit)
  std::string maxText;  // the number, one space, the unit
};

// The round range around [low, high] (base units): `partition` grid steps
// (the graph's divisions) of 1, 2, 2.5 or 5 times a power of ten from a
// multiple of the step, the least step that holds both; in the unit of
// `shown` when the values read well in it, else in the table's unit that
// gives them a whole part. A single value gets a range around it.
TFittedTexts FitAxisTexts(Extended low, Extended high, const TUnitTable& table, const TAxisScale& shown,
                          int partition = 10);

// Nothing when there are no points. Otherwise the two axes: texts, scales,
// the warning of too many points, the repaint.
void FitAxesToData(TShell& shell, TRecordState& current, const TDataPointList& points, int partition);

}  // namespace galvo
