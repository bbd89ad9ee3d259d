#include "graph/GraphView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "graph/ComparisonLegend.h"
#include "graph/ReferenceCurves.h"
#include "units/AxisScale.h"

namespace galvo {
namespace {

// A run's points as one polyline: the first moves the pen, every later one
// draws to it. The curve, its redraw and the reference curves all walk this
// way, so each lights the same pixels wherever it is drawn.
template <class Points>
void DrawPolyline(const TGraphView& view, Surface& surface, const Points& points) {
  bool first = true;
  for (const TDataPoint& p : points) {
    const int x = view.X(p.time), y = view.Y(p.potential);
    if (first) {
      surface.MoveTo(x, y);
      first = false;
    } else {
      surface.LineTo(x, y);
    }
  }
}

constexpr int kRightMargin = 20;
constexpr int kBottomMargin = 25;
constexpr int kMinRight = 100;
constexpr int kMinBottom = 80;
constexpr int kInt16Max = 32767;

// The settings hold the partition in 16 bits; the graph setup accepts 2..255.
constexpr int kMaxPartition = 65535;

// The label boxes: the time labels below the rectangle's bottom corners, the
// potential labels left of its left corners, centred on the edge.
constexpr int kTimeLabelWidth = 60;
constexpr int kLabelHeight = 20;
constexpr int kPotentialLabelGap = 2;
constexpr int kPotentialLabelHalfHeight = 10;

// Enough blanks to paint over what a longer earlier label left in its box.
const std::string kTimeMinTrail(14, ' ');
const std::string kLabelLead(13, ' ');

// Keeps what the frame changes on the surface and puts it back at the end,
// as the frame's pens and brushes live only while it draws.
class SurfaceState {
 public:
  explicit SurfaceState(Surface& surface)
      : surface_(surface),
        pen_(surface.SelectPen(TPen{})),
        brush_(surface.SelectBrush(TBrush{})),
        op_(surface.SetRasterOp(RasterOp::Copy)),
        background_(surface.SetBackgroundColour(colours::kWhite)) {}
  ~SurfaceState() {
    surface_.SetBackgroundColour(background_);
    surface_.SetRasterOp(op_);
    surface_.SelectBrush(brush_);
    surface_.SelectPen(pen_);
  }
  SurfaceState(const SurfaceState&) = delete;
  SurfaceState& operator=(const SurfaceState&) = delete;

 private:
  Surface& surface_;
  TPen pen_;
  TBrush brush_;
  RasterOp op_;
  TColour background_;
};

void VerticalLine(Surface& s, int x, const TRect& r) {
  s.MoveTo(x, r.top);
  s.LineTo(x, r.bottom);
}

void HorizontalLine(Surface& s, int y, const TRect& r) {
  s.MoveTo(r.left, y);
  s.LineTo(r.right, y);
}

// One grid loop: positions anchor + direction * R(i * step) for i = 1, 2, ...
// until one reaches the stop edge. After `partition` steps the walk has
// crossed the whole rectangle, so one more step is a safe bound whatever the
// rounding; a position equal to the previous one is not drawn again (the
// same pixels in copy mode), which keeps a huge partition from drawing the
// same line thousands of times.
template <typename Reached, typename Draw>
void GridWalk(int anchor, int direction, Extended step, int partition, Reached reached, Draw draw) {
  int previous = anchor;
  for (int i = 1; i <= partition + 1; ++i) {
    const int position = LimitedPixel(anchor, direction * (static_cast<Extended>(i) * step));
    if (reached(position)) return;
    if (i > 1 && position == previous) continue;
    draw(position);
    previous = position;
  }
}

}  // namespace

TGraphView::TGraphView() { Resize(0, 0); }

void TGraphView::Resize(int width, int height) {
  // The rectangle is kept in 16-bit client coordinates.
  rect_.left = kLeft;
  rect_.top = kTop;
  rect_.right = std::clamp(width - kRightMargin, kMinRight, kInt16Max);
  rect_.bottom = std::clamp(height - kBottomMargin, kMinBottom, kInt16Max);
  mapping_.SetRect(rect_);
}

void TGraphView::DrawGraphFrame(Surface& surface, const TGraphInputs& inputs) {
  mapping_ = TGraphMapping(rect_, inputs.time, inputs.potential);

  const TGraphStyle& style = inputs.style;
  const TPen blackPen{PenStyle::Solid, 1, colours::kBlack};
  const TBrush buttonFaceBrush{false, inputs.desktop.buttonFace};

  SurfaceState restore(surface);
  surface.ClearClip();
  // The gaps of dotted and dashed grid lines show the background colour.
  surface.SetBackgroundColour(style.background);
  surface.SetBackgroundOpaque(true);

  surface.SelectPen(blackPen);
  surface.SelectBrush(buttonFaceBrush);
  surface.Rectangle(kToolBarStrip);
  DrawPlotArea(surface, style);
  // A run draws its curve over this frame: the earlier runs are there first.
  if (!inputs.references.empty()) {
    surface.SetClip(rect_);
    DrawReferences(surface, inputs.references);
    DrawComparisonLegend(surface, rect_, inputs.references, style.background);
    surface.ClearClip();
  }

  DrawLabels(surface, inputs.record, inputs.desktop.window);
}

// The graph rectangle with its outline, the zero lines and the grid, with
// the scale factors of the frame on screen.
void TGraphView::DrawPlotArea(Surface& surface, const TGraphStyle& style) const {
  const TPen blackPen{PenStyle::Solid, 1, colours::kBlack};
  const TPen markPen{PenStyle::Solid, 1, style.mark};
  const TPen gridPen{style.markType, 1, style.mark};
  surface.SelectPen(blackPen);
  surface.SelectBrush(TBrush{false, style.background});
  surface.Rectangle(rect_);

  // Zero lines only where zero lies strictly inside the rectangle.
  int x0 = X(0);
  int y0 = Y(0);
  surface.SelectPen(markPen);
  if (rect_.left < x0 && x0 < rect_.right) VerticalLine(surface, x0, rect_);
  if (rect_.top < y0 && y0 < rect_.bottom) HorizontalLine(surface, y0, rect_);

  // The grid runs outward from the zero lines, or from the left or top edge
  // when zero lies outside; an anchor on an edge stays there.
  if (x0 < rect_.left || x0 > rect_.right) x0 = rect_.left;
  if (y0 < rect_.top || y0 > rect_.bottom) y0 = rect_.top;
  surface.SelectPen(gridPen);
  DrawGrid(surface, x0, y0, style.axisPartition);
}

void TGraphView::RedrawRegion(Surface& surface, const TGraphInputs& inputs, const TDataPointList& points,
                              const TPen& curvePen, const TRect& region) const {
  const TRect clip{std::max(region.left, rect_.left), std::max(region.top, rect_.top),
                   std::min(region.right, rect_.right), std::min(region.bottom, rect_.bottom)};
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  SurfaceState restore(surface);
  surface.SetClip(clip);
  surface.SetBackgroundColour(inputs.style.background);
  surface.SetBackgroundOpaque(true);
  DrawPlotArea(surface, inputs.style);
  DrawReferences(surface, inputs.references);
  // The whole curve, as the paint draws it: a polyline drawn through a clip
  // lights exactly the pixels it lights unclipped inside it.
  surface.SelectPen(curvePen);
  DrawPolyline(*this, surface, points);
  DrawComparisonLegend(surface, rect_, inputs.references, inputs.style.background);
  surface.ClearClip();
}

void TGraphView::DrawGrid(Surface& surface, int x0, int y0, int partition) const {
  // A partition below 1 cannot divide the axes (only a damaged settings block
  // holds one): no grid lines.
  if (partition < 1) return;
  partition = std::min(partition, kMaxPartition);
  const TRect& r = rect_;
  const Extended sx = Real48::FromValueSaturating((static_cast<Extended>(r.right) - r.left) / partition).Value();
  const Extended sy = Real48::FromValueSaturating((static_cast<Extended>(r.bottom) - r.top) / partition).Value();
  auto column = [&](int x) { VerticalLine(surface, x, r); };
  auto row = [&](int y) { HorizontalLine(surface, y, r); };
  GridWalk(
      x0, +1, sx, partition, [&](int x) { return x >= r.right; }, column);
  GridWalk(
      x0, -1, sx, partition, [&](int x) { return x <= r.left; }, column);
  GridWalk(
      y0, +1, sy, partition, [&](int y) { return y >= r.bottom; }, row);
  GridWalk(
      y0, -1, sy, partition, [&](int y) { return y <= r.top; }, row);
}

void TGraphView::DrawLabels(Surface& surface, const TMeasurementRecord& record, TColour background) const {
  const TRect& r = rect_;
  surface.SetBackgroundColour(background);
  surface.DrawTextInBox({r.left, r.bottom, r.left + kTimeLabelWidth, r.bottom + kLabelHeight},
                        record.timeMin.Get() + kTimeMinTrail, TextAlign::Left);
  surface.DrawTextInBox({r.right - kTimeLabelWidth, r.bottom, r.right, r.bottom + kLabelHeight},
                        kLabelLead + record.timeMax.Get(), TextAlign::Right);
  const int labelRight = r.left - kPotentialLabelGap;
  surface.DrawTextInBox({0, r.bottom - kPotentialLabelHalfHeight, labelRight, r.bottom + kPotentialLabelHalfHeight},
                        kLabelLead + record.potentialMin.Get(), TextAlign::Right);
  surface.DrawTextInBox({0, r.top - kPotentialLabelHalfHeight, labelRight, r.top + kPotentialLabelHalfHeight},
                        kLabelLead + record.potentialMax.Get(), TextAlign::Right);
}

void TGraphView::PaintGraph(Surface& surface, const TGraphInputs& inputs, const TDataPointList& points,
                            const TPen& curvePen, const std::function<void(Surface&)>& underCurve) {
  SetPenUp();
  DrawGraphFrame(surface, inputs);
  if (underCurve) underCurve(surface);
  TCurveDrawing curve(surface, rect_, curvePen);
  DrawPolyline(*this, surface, points);
  // A live point plotted after the paint goes on from the last one.
  if (!points.empty()) penUp_ = false;
  // The names stay readable over the curves.
  DrawComparisonLegend(surface, rect_, inputs.references, inputs.style.background);
}

void TGraphView::DrawReferences(Surface& surface, std::span<const TReferenceCurve> references) const {
  for (const TReferenceCurve& curve : references) {
    surface.SelectPen(TPen{PenStyle::Solid, 1, curve.colour});
    DrawPolyline(*this, surface, curve.points);
  }
}

void TGraphView::PlotPoint(Extended t, Extended u, Surface& surface) {
  const int x = X(t);
  const int y = Y(u);
  if (penUp_) {
    surface.MoveTo(x, y);
    penUp_ = false;
  } else {
    surface.LineTo(x, y);
  }
}

TCurveDrawing::TCurveDrawing(Surface& surface, const TRect& graphRect, const TPen& curvePen)
    : surface_(surface), previousPen_(surface.SelectPen(curvePen)), previousOp_(surface.SetRasterOp(RasterOp::Copy)) {
  surface.SetClip(graphRect);
}

TCurveDrawing::~TCurveDrawing() {
  surface_.ClearClip();
  surface_.SetRasterOp(previousOp_);
  surface_.SelectPen(previousPen_);
}

}  // namespace galvo
