/*
 * Moves the second cross to a chosen point, reads that point out and puts the fit between the two
 * marks into the status line. ShowSlope takes both indices from the mark state in the context, so
 * secondIndex has to be stored before it is called.
 */
#include "analysis/SlopeAnalysis.h"

#include "analysis/AnalysisContext.h"
#include "analysis/CrossMarker.h"
#include "analysis/MarkState.h"
#include "analysis/ReadOut.h"
#include "analysis/SlopeFit.h"
#include "data/DataPoint.h"
#include "graph/GraphView.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "resources/CommandIds.h"
#include "shell/Shell.h"

namespace galvo {

void SetSecondMark(const TAnalysisContext& c, std::size_t second) {
  TMarkState& marks = c.marks;
  marks.secondIndex = static_cast<int>(second);
  const TDataPoint& p = c.points[second];
  {
    const auto surface = c.shell.Host().ClientSurface();
    const TRect& r = c.graph.GraphRect();
    // Inverting the same cross again takes it off, so this must happen before secondMark is
    // overwritten and the old position lost.
    if (marks.secondMarkPresent) InvertCross(*surface, r, marks.secondMark);
    marks.secondMark = {c.graph.X(p.time.Value()), c.graph.Y(p.potential.Value())};
    InvertCross(*surface, r, marks.secondMark);
  }
  ShowPointReadOut(c, second);
  marks.secondMarkPresent = true;
  ShowSlope(c);
}

void ShowSlope(const TAnalysisContext& c) {
  const auto fit = c.marks.firstIndex == c.marks.secondIndex
                       ? std::nullopt
                       : FitSlope(c.points, static_cast<std::size_t>(c.marks.firstIndex),
                                  static_cast<std::size_t>(c.marks.secondIndex));
  c.shell.SetStatus(ids::kRangeField, fit ? SlopeText(*fit) : "");
}

}  // namespace galvo
