/*
 * Remembers one time with the revision of the points it belongs to, and draws it as a vertical
 * line one pixel wide. Staleness is checked when drawing: DrawTransitionMark asks StillFor first,
 * which drops the mark once the revisions differ.
 */
#include "chrono/TransitionMark.h"

#include <array>

#include "graph/GraphView.h"

namespace galvo {
namespace {

constexpr std::array kMarkColours{TColour::Rgb(230, 110, 0), TColour::Rgb(0, 150, 150), TColour::Rgb(200, 0, 200)};

}  // namespace

void TTransitionMark::Show(Extended time, std::uint64_t pointsRevision) {
  shown_ = true;
  time_ = time;
  revision_ = pointsRevision;
}

void TTransitionMark::Forget() { shown_ = false; }

bool TTransitionMark::StillFor(std::uint64_t pointsRevision) {
  if (!shown_) return false;
  if (pointsRevision != revision_) Forget();
  return shown_;
}

TColour TransitionMarkColour(const TGraphStyle& style) {
  for (const TColour& c : kMarkColours)
    if (c != style.line && c != style.mark && c != style.background) return c;
  return kMarkColours.back();  // three colours cannot take all three
}

TRect TransitionMarkColumn(const TGraphView& graph, Extended time) {
  const TRect& r = graph.GraphRect();
  const int x = graph.X(time);
  // The frame's own columns count as outside: with left 50 and right 550, x = 50 gives an empty
  // column and x = 51 gives 51 to 52.
  if (x <= r.left || x >= r.right) return {r.left, r.top, r.left, r.bottom};
  return {x, r.top, x + 1, r.bottom};
}

void DrawTransitionMark(Surface& surface, const TGraphView& graph, const TGraphStyle& style, TTransitionMark& mark,
                        std::uint64_t pointsRevision) {
  // Both early returns come before the pen and the clip are touched, so they have nothing to
  // restore.
  if (!mark.StillFor(pointsRevision)) return;
  const TRect column = TransitionMarkColumn(graph, mark.Time());
  if (column.left == column.right) return;
  const TPen previous = surface.SelectPen(TPen{PenStyle::Solid, 1, TransitionMarkColour(style)});
  surface.SetClip(graph.GraphRect());
  // Inside the outline: the frame's own lines stay black.
  surface.MoveTo(column.left, column.top + 1);
  surface.LineTo(column.left, column.bottom - 1);
  surface.ClearClip();
  surface.SelectPen(previous);
}

}  // namespace galvo
