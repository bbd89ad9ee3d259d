#pragma once
// The legend of compared runs inside the graph, on screen and on the
// printed page: each reference curve's file name in its colour beside a
// short line of it, in a framed box at the graph's top right corner.

#include <span>

#include "core/Colour.h"
#include "platform/Geometry.h"
#include "platform/Surface.h"

namespace galvo {

struct TReferenceCurve;

// Where the box goes: within `graph`, `unit` pixels a step (1 on screen; a
// printer's pixels for a screen pixel on the page), with the surface's
// font. Empty without curves.
TRect ComparisonLegendBox(const Surface& surface, const TRect& graph, std::span<const TReferenceCurve> curves,
                          int unit = 1);

// Draws it, the box filled with `background`, within the clip the caller
// set; pen, brush and text colour come back as they were, and the
// background mode is left opaque.
void DrawComparisonLegend(Surface& surface, const TRect& graph, std::span<const TReferenceCurve> curves,
                          TColour background, int unit = 1);

}  // namespace galvo
