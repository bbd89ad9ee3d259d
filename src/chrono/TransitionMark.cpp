#include "chrono/TransitionMark.h"

#include <array>
#include <cstring>

#include "graph/GraphView.h"

namespace galvo {
namespace {

constexpr std::array kMarkColours{TColour::Rgb(230, 110, 0), TColour::Rgb(0, 150, 150), TColour::Rgb(200, 0, 200)};

}  // namespace

void TTransitionMark::Show(Extended time, std::span<const TDataPoint> points) {
  shown_ = true;
  time_ = time;
  points_.assign(points.begin(), points.end());
}

void TTransitionMark::Forget() {
  shown_ = false;
  points_.clear();
  points_.shrink_to_fit();
}

bool TTransitionMark::StillFor(std::span<const TDataPoint> points) {
  if (!shown_) return false;
  // The points are compared as stored, byte for byte.
  const bool same = points.size() == points_.size() &&
                    (points.empty() || std::memcmp(points.data(), points_.data(), points.size_bytes()) == 0);
  if (!same) Forget();
  return same;
}

TColour TransitionMarkColour(const TGraphStyle& style) {
  for (const TColour& c : kMarkColours)
    if (c != style.line && c != style.mark && c != style.background) return c;
  return kMarkColours.back();  // three colours cannot take all three
}

TRect TransitionMarkColumn(const TGraphView& graph, Extended time) {
  const TRect& r = graph.GraphRect();
  const int x = graph.X(time);
  if (x <= r.left || x >= r.right) return {r.left, r.top, r.left, r.bottom};
  return {x, r.top, x + 1, r.bottom};
}

void DrawTransitionMark(Surface& surface, const TGraphView& graph, const TGraphStyle& style, TTransitionMark& mark,
                        std::span<const TDataPoint> points) {
  if (!mark.StillFor(points)) return;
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
