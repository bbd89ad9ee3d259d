/*
 * Borrows the surface's pen, raster operation and position to invert two clipped lines through a
 * centre.
 */
#include "analysis/CrossMarker.h"

#include "platform/Surface.h"

namespace galvo {
namespace {

constexpr int kArm = 10;

}  // namespace

void InvertCross(Surface& surface, const TRect& graphRect, TPoint centre) {
  const TPen previousPen = surface.SelectPen(TPen{PenStyle::Solid, 1, colours::kBlack});
  const RasterOp previousOp = surface.SetRasterOp(RasterOp::Invert);
  const TPoint previousPosition = surface.CurrentPosition();
  surface.SetClip(graphRect);
  surface.MoveTo(centre.x - kArm, centre.y);
  // For centre x 100 this runs from 90 to 110 without the end pixel, hence 20 pixels.
  surface.LineTo(centre.x + kArm, centre.y);
  surface.MoveTo(centre.x, centre.y + kArm);
  surface.LineTo(centre.x, centre.y - kArm);
  surface.ClearClip();
  // Comes after the lines, since drawing them moves the position.
  surface.MoveTo(previousPosition.x, previousPosition.y);
  surface.SetRasterOp(previousOp);
  surface.SelectPen(previousPen);
}

}  // namespace galvo
