#pragma once
// The zoom by a dragged rectangle: the rubber rectangle while the right
// button is held, and the axis texts in force before the first zoom, which a
// double click in the graph puts back.

#include "core/FixedText.h"
#include "platform/Geometry.h"

namespace galvo {

struct TZoomState {
  TPoint anchor;  // (zl, zt): set by the right press, never moves
  TPoint corner;  // (zr, zb): follows the pointer, kept inside the graph rectangle
  bool dragging = false;
  // The rubber rectangle is inverted on screen. A redraw paints over it, and
  // inverting it once more then would draw it instead of erasing it.
  bool rubberShown = false;
  bool zoomed = false;  // the texts below are saved and not yet put back
  // The record's four axis fields before the first zoom, byte for byte.
  FixedText<21> timeMin;
  FixedText<21> timeMax;
  FixedText<21> potentialMin;
  FixedText<21> potentialMax;

  void ForgetRubber() { rubberShown = false; }
};

}  // namespace galvo
