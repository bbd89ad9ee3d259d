#pragma once
// The cross that marks a point: two one-pixel lines of 20 pixels through its
// centre, drawn by inverting every pixel they touch, clipped to the graph
// rectangle. Drawing the same cross again restores every pixel, which is how
// a cross is erased; the centre is inverted twice and shows unchanged, and a
// cross at (-1, -1) lies outside the graph and changes nothing.

#include "platform/Geometry.h"

namespace galvo {

class Surface;

// The surface keeps its pen, raster operation and current position and is
// left unclipped.
void InvertCross(Surface& surface, const TRect& graphRect, TPoint centre);

}  // namespace galvo
