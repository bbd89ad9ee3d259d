#include "analysis/ZoomRectangle.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "analysis/AnalysisContext.h"
#include "analysis/ZoomState.h"
#include "core/Real48.h"
#include "data/DataPoint.h"
#include "data/RecordState.h"
#include "graph/FitAxes.h"
#include "graph/GraphStyle.h"
#include "graph/GraphView.h"
#include "platform/Surface.h"
#include "platform/Window.h"
#include "shell/Shell.h"
#include "units/ValueParsing.h"

namespace galvo {
namespace {

// A text of 20 characters holds "0." and 18 decimals at most.
constexpr int kMostZoomDecimals = 18;

// The pixels from the smaller to the larger coordinate, the larger ones
// exclusive.
TRect Rubber(const TZoomState& zoom) {
  return {std::min(zoom.anchor.x, zoom.corner.x), std::min(zoom.anchor.y, zoom.corner.y),
          std::max(zoom.anchor.x, zoom.corner.x), std::max(zoom.anchor.y, zoom.corner.y)};
}

// An empty rectangle changes nothing.
void InvertRubber(Surface& surface, TZoomState& zoom) {
  const TRect rubber = Rubber(zoom);
  if (rubber.left < rubber.right && rubber.top < rubber.bottom) surface.InvertRect(rubber);
  zoom.rubberShown = !zoom.rubberShown;
}

using RangeParser = std::optional<TAxisScale> (*)(std::string_view, std::string_view);

struct TZoomedAxis {
  TAxisRangeTexts texts;
  TAxisScale scale;
};

// The new bounds written in the axis's unit and decimals. When they write
// alike (a zoom narrower than the last shown decimal) the parser would refuse
// the pair and leave the texts and the range disagreeing, so decimals are
// added until the pair tells the bounds apart; none when no count can.
std::optional<TZoomedAxis> ZoomedAxis(Extended minimum, Extended maximum, const TAxisScale& scale, RangeParser parse) {
  TAxisScale writing = scale;
  for (int decimals = scale.decimals; decimals <= kMostZoomDecimals; ++decimals) {
    writing.decimals = static_cast<std::uint8_t>(decimals);
    TAxisRangeTexts texts = FormatAxisRange(minimum, maximum, writing);
    if (auto parsed = parse(texts.minText, texts.maxText)) return TZoomedAxis{std::move(texts), *parsed};
  }
  return std::nullopt;
}

Extended Stored(Extended x) { return RoundToReal48Saturating(x); }

// The first zoom (or fit) keeps the axes it replaces; later ones keep those.
void KeepAxesBeforeZoom(TZoomState& zoom, const TMeasurementRecord& record) {
  if (!zoom.zoomed) {
    zoom.timeMin = record.timeMin;
    zoom.timeMax = record.timeMax;
    zoom.potentialMin = record.potentialMin;
    zoom.potentialMax = record.potentialMax;
  }
  zoom.zoomed = true;
}

}  // namespace

void FitAxesAsZoom(const TAnalysisContext& c) {
  if (c.points.empty()) return;
  KeepAxesBeforeZoom(c.zoom, c.current.record);
  FitAxesToData(c.shell, c.current, c.points, GraphStyleOf(c.settings).axisPartition);
}

void StartZoomRectangle(const TAnalysisContext& c, int x, int y) {
  const TRect& r = c.graph.GraphRect();
  c.zoom.anchor = {x <= r.left ? r.left : x, y <= r.top ? r.top : y};
  c.zoom.corner = {x >= r.right ? r.right : x, y >= r.bottom ? r.bottom : y};
  c.zoom.dragging = true;
  // A rectangle left on screen by a release outside the window stays there
  // until the next redraw; this one is drawn anew.
  c.zoom.rubberShown = false;
  InvertRubber(*c.shell.Host().ClientSurface(), c.zoom);
}

void DragZoomRectangle(const TAnalysisContext& c, int x, int y, bool rightButtonHeld) {
  if (!c.zoom.dragging || !rightButtonHeld) return;
  const TRect& r = c.graph.GraphRect();
  const auto surface = c.shell.Host().ClientSurface();
  if (c.zoom.rubberShown) InvertRubber(*surface, c.zoom);
  c.zoom.corner = {std::clamp(x, r.left, r.right), std::clamp(y, r.top, r.bottom)};
  InvertRubber(*surface, c.zoom);
}

void ZoomToRectangle(const TAnalysisContext& c) {
  TZoomState& zoom = c.zoom;
  if (!zoom.dragging) return;
  zoom.dragging = false;
  // The rectangle goes before anything is drawn: a part of it outside the
  // graph (a press left of or above it) is not covered by the repaint.
  if (zoom.rubberShown) InvertRubber(*c.shell.Host().ClientSurface(), zoom);
  if (zoom.anchor.x == zoom.corner.x || zoom.anchor.y == zoom.corner.y) return;

  TMeasurementRecord& record = c.current.record;
  KeepAxesBeforeZoom(zoom, record);

  const Extended timeMin = Stored(c.graph.T(zoom.anchor.x));
  const Extended timeMax = Stored(c.graph.T(zoom.corner.x));
  const Extended potentialMin = Stored(c.graph.U(zoom.corner.y));
  const Extended potentialMax = Stored(c.graph.U(zoom.anchor.y));

  // The stored method keeps its ranges: a zoom is a look, not a setting.
  if (const auto time = ZoomedAxis(timeMin, timeMax, c.current.timeScale, ParseTimeRange)) {
    record.timeMin.Set(time->texts.minText);
    record.timeMax.Set(time->texts.maxText);
    c.current.timeScale = time->scale;
  }
  if (const auto potential = ZoomedAxis(potentialMin, potentialMax, c.current.potentialScale, ParsePotentialRange)) {
    record.potentialMin.Set(potential->texts.minText);
    record.potentialMax.Set(potential->texts.maxText);
    c.current.potentialScale = potential->scale;
  }
  // The repaint erases the rubber rectangle and forgets the marks.
  c.shell.RepaintNow();
}

void InvertShownRubber(Surface& surface, const TZoomState& zoom) {
  const TRect rubber = Rubber(zoom);
  if (zoom.rubberShown && rubber.left < rubber.right && rubber.top < rubber.bottom) surface.InvertRect(rubber);
}

void RestoreZoom(const TAnalysisContext& c) {
  TZoomState& zoom = c.zoom;
  if (!zoom.zoomed) return;
  TMeasurementRecord& record = c.current.record;
  record.timeMin = zoom.timeMin;
  record.timeMax = zoom.timeMax;
  record.potentialMin = zoom.potentialMin;
  record.potentialMax = zoom.potentialMax;
  c.current.DeriveTimeScale();
  c.current.DerivePotentialScale();
  zoom.zoomed = false;
}

}  // namespace galvo
