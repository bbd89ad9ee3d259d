#include "analysis/PointMarks.h"

#include <algorithm>
#include <string>

#include "analysis/AnalysisContext.h"
#include "analysis/CrossMarker.h"
#include "analysis/MarkState.h"
#include "analysis/NearestPoint.h"
#include "analysis/ReadOut.h"
#include "analysis/SlopeAnalysis.h"
#include "analysis/ZoomRectangle.h"
#include "chrono/TransitionMark.h"
#include "config/SettingsRecord.h"
#include "core/Real48.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "files/Experiment.h"
#include "files/JournalRecovery.h"
#include "graph/GraphStyle.h"
#include "graph/GraphView.h"
#include "graph/ReferenceCurves.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"
#include "units/AxisValueText.h"

namespace galvo {
namespace {

bool StrictlyInside(const TRect& r, int x, int y) { return r.left < x && x < r.right && r.top < y && y < r.bottom; }

// The pixels of the segments from the point before `index` to the point
// after it: every pixel of a line lies in the box of its two ends.
TRect SegmentsBox(const TAnalysisContext& c, std::size_t index) {
  const std::size_t from = index > 0 ? index - 1 : index;
  const std::size_t to = std::min(index + 1, c.points.size() - 1);
  TRect box{kPixelLimit, kPixelLimit, -kPixelLimit, -kPixelLimit};
  for (std::size_t k = from; k <= to; ++k) {
    const int x = c.graph.X(c.points[k].time.Value());
    const int y = c.graph.Y(c.points[k].potential.Value());
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  }
  return box;
}

TRect Union(const TRect& a, const TRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void PressOnGraph(const TAnalysisContext& c, int x, int y, bool shift, bool control) {
  if (c.points.empty()) return;
  if (!StrictlyInside(c.graph.GraphRect(), x, y)) return;
  const bool slopeAnalysis = c.settings.slopeAnalysis.Get() == TSettingsRecord::kSlopeAnalysisOn;
  // Every change of the list repaints and so forgets the marks; the index
  // check only keeps a stale mark from reaching past the points.
  const bool marked = c.marks.firstMarkPresent && static_cast<std::size_t>(c.marks.firstIndex) < c.points.size();
  if (control && slopeAnalysis && marked) {
    SetSecondMark(c, FindNearestPoint(c.points, c.graph, x));
  } else if (shift && marked) {
    MovePointToCursor(c, y);
  } else {
    SetFirstMark(c, x);
  }
}

void SetFirstMark(const TAnalysisContext& c, int x) {
  TMarkState& marks = c.marks;
  const std::size_t index = FindNearestPoint(c.points, c.graph, x);
  marks.firstIndex = static_cast<int>(index);
  const TDataPoint& p = c.points[index];
  {
    const auto surface = c.shell.Host().ClientSurface();
    const TRect& r = c.graph.GraphRect();
    InvertCross(*surface, r, marks.firstMark);
    if (marks.secondMarkPresent) InvertCross(*surface, r, marks.secondMark);
    marks.firstMark = {c.graph.X(p.time.Value()), c.graph.Y(p.potential.Value())};
    InvertCross(*surface, r, marks.firstMark);
  }
  ShowPointReadOut(c, index);
  c.shell.SetStatus(ids::kRangeField, "");
  marks.firstMarkPresent = true;
  marks.secondMarkPresent = false;
}

void MovePointToCursor(const TAnalysisContext& c, int y) {
  TMarkState& marks = c.marks;
  const std::size_t index = static_cast<std::size_t>(marks.firstIndex);
  const TDataPoint& p = c.points[index];
  const Real48 corrected = Real48::FromValueSaturating(c.graph.U(y));
  const TRect& r = c.graph.GraphRect();
  const bool secondOnSamePoint = marks.secondMarkPresent && marks.secondIndex == marks.firstIndex;
  {
    const auto surface = c.shell.Host().ClientSurface();
    // The crosses leave the picture while the stretch under them is drawn
    // again, and come back on it; each is erased where it was drawn.
    InvertCross(*surface, r, marks.firstMark);
    if (marks.secondMarkPresent) InvertCross(*surface, r, marks.secondMark);
    InvertShownRubber(*surface, c.zoom);  // a right drag may be going on
    TRect changed = SegmentsBox(c, index);
    c.experiment.CorrectPoint(index, corrected);
    changed = Union(changed, SegmentsBox(c, index));
    // The transition was found on the points before the correction.
    if (c.transition.Shown()) {
      const TRect column = TransitionMarkColumn(c.graph, c.transition.Time());
      c.transition.Forget();
      if (column.left != column.right) changed = Union(changed, column);
    }
    const TGraphInputs inputs{
        c.current.timeScale,  c.current.potentialScale, c.current.record, GraphStyleOf(c.settings), {},
        c.references.Curves()};
    c.graph.RedrawRegion(*surface, inputs, c.points, c.curvePen, changed);
    marks.firstMark = {c.graph.X(p.time.Value()), y};
    if (secondOnSamePoint) marks.secondMark = marks.firstMark;
    InvertShownRubber(*surface, c.zoom);
    InvertCross(*surface, r, marks.firstMark);
    if (marks.secondMarkPresent) InvertCross(*surface, r, marks.secondMark);
  }
  TellJournalProblem(c.shell, c.experiment);
  // Only the potential read-out follows the correction: the time and index
  // fields keep what they show (the second point, after a second mark) and
  // field 906 keeps its result.
  c.shell.SetStatus(ids::kPotentialField, AxisValueText(corrected.Value(), c.current.potentialScale));
}

}  // namespace galvo
