#pragma once
// The graph view of the main window: the graph rectangle, the mapping between
// (time, potential) and pixels, the full redraw (frame, zero lines, grid,
// range labels, curve) and the live plotting of one vertex while a run lasts.
//
// The view draws on whatever surface it is given and keeps no surface; each
// call restores the pen, brush, raster operation and background colour it
// changed (the background mode is left opaque, a fresh surface's own). The status fields and the analysis marks that a
// frame resets belong to the main window, which resets them after DrawGraphFrame.

#include <functional>
#include <span>

#include "core/Colour.h"
#include "core/Real48.h"
#include "graph/GraphMapping.h"
#include "graph/GraphStyle.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"
#include "shell/TopRows.h"

namespace galvo {

struct TAxisScale;
struct TMeasurementRecord;
struct TReferenceCurve;
class TDataPointList;

struct TGraphInputs {
  const TAxisScale& time;
  const TAxisScale& potential;
  const TMeasurementRecord& record;  // the four axis texts become the labels
  TGraphStyle style;
  // The tool-bar strip has the buttons' face, the labels the window texts' background.
  TDesktopColours desktop{};
  // Earlier runs drawn under the curve, each in its own colour.
  std::span<const TReferenceCurve> references{};
};

class TGraphView {
 public:
  static constexpr int kLeft = 70;
  static constexpr int kTop = 70;
  // The tool-bar row to the right of its buttons (shell/TopRows.h).
  static constexpr TRect kToolBarStrip = top_rows::kToolBarStrip;

  TGraphView();

  // On every change of the client size: left = top = 70, right = width - 20,
  // bottom = height - 25, but right at least 100 and bottom at least 80.
  // The scale factors wait for the next frame.
  void Resize(int width, int height);
  const TRect& GraphRect() const { return rect_; }

  // Everything but the curve (the reference curves too), on a surface
  // covering the whole client area;
  // fixes the scale factors for the given axes first. Leaves the surface
  // unclipped.
  void DrawGraphFrame(Surface& surface, const TGraphInputs& inputs);
  // What the frame paints over whole whatever was there: the graph
  // rectangle, outlined and filled with the background.
  TRect OpaqueArea() const { return rect_; }
  // The window's paint: pen up, the frame, then the whole curve with the
  // curve pen, clipped to the graph rectangle. `underCurve`, when given,
  // draws on the frame before the curve (marks the curve must stay above).
  void PaintGraph(Surface& surface, const TGraphInputs& inputs, const TDataPointList& points, const TPen& curvePen,
                  const std::function<void(Surface&)>& underCurve = {});
  // A part of the picture drawn again as the full redraw draws it, with the
  // scale factors of the frame on screen: the graph rectangle's outline and
  // background, the zero lines, the grid, the reference curves and the
  // curve, clipped to `region`
  // within the graph rectangle. For a change of a few points that must not
  // leave the lines under their old segments broken. Leaves the surface
  // unclipped.
  void RedrawRegion(Surface& surface, const TGraphInputs& inputs, const TDataPointList& points, const TPen& curvePen,
                    const TRect& region) const;
  // One vertex of the curve: a move after pen up, else a line from the
  // current position. The caller has selected the pen and set the clipping
  // (see TCurveDrawing); nothing is selected here.
  void PlotPoint(Extended t, Extended u, Surface& surface);

  void SetPenUp() { penUp_ = true; }
  bool PenUp() const { return penUp_; }

  int X(Extended t) const { return mapping_.X(t); }
  int Y(Extended u) const { return mapping_.Y(u); }
  int X(const Real48& t) const { return mapping_.X(t); }
  int Y(const Real48& u) const { return mapping_.Y(u); }
  Extended T(int x) const { return mapping_.T(x); }
  Extended U(int y) const { return mapping_.U(y); }
  Real48 XScale() const { return mapping_.XScale(); }
  Real48 YScale() const { return mapping_.YScale(); }
  const TGraphMapping& Mapping() const { return mapping_; }

 private:
  void DrawPlotArea(Surface& surface, const TGraphStyle& style) const;
  void DrawGrid(Surface& surface, int x0, int y0, int partition) const;
  void DrawLabels(Surface& surface, const TMeasurementRecord& record, TColour background) const;
  // Each curve as one polyline in its colour; the caller has set the clip.
  void DrawReferences(Surface& surface, std::span<const TReferenceCurve> references) const;

  TRect rect_;
  TGraphMapping mapping_;
  bool penUp_ = true;
};

// The curve's drawing state on a surface for as long as the object lives:
// clipped to the graph rectangle, the curve pen selected, copy mode. The run
// holds one around its sampling loop; PaintGraph uses one for the whole curve.
// On destruction the previous pen and raster operation come back and the
// clipping is removed.
class TCurveDrawing {
 public:
  TCurveDrawing(Surface& surface, const TRect& graphRect, const TPen& curvePen);
  ~TCurveDrawing();
  TCurveDrawing(const TCurveDrawing&) = delete;
  TCurveDrawing& operator=(const TCurveDrawing&) = delete;

 private:
  Surface& surface_;
  TPen previousPen_;
  RasterOp previousOp_;
};

}  // namespace galvo
