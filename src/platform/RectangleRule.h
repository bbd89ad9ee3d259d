#pragma once
// The classic desktop's rectangle, for every surface that draws by the
// program's own pixel rules: (l, t, r, b) covers l..r-1 by t..b-1, the
// outline lies inside it, one pixel wide whatever the pen's width, and the
// brush fills what the outline leaves. Without an outline the fill reaches
// one pixel less to the right and at the bottom.

#include <cstdint>

#include "platform/Geometry.h"

namespace galvo {

// Calls stroke(from, to) for the outline of a normalised, non-empty
// rectangle as one closed polyline that sets each pixel exactly once (so an
// inverting rectangle drawn twice restores every pixel), then fill(inside)
// when the brush fills and there is an inside.
template <typename Stroke, typename Fill>
void DrawClassicRectangle(const TRect& r, bool outlined, bool filled, Stroke&& stroke, Fill&& fill) {
  if (!outlined) {
    if (filled) fill(TRect{r.left, r.top, r.right - 1, r.bottom - 1});
    return;
  }
  // Sides as 64-bit: the corners may be far apart.
  const std::int64_t width = std::int64_t{r.right} - r.left;
  const std::int64_t height = std::int64_t{r.bottom} - r.top;
  if (width == 1) {
    stroke(TPoint{r.left, r.top}, TPoint{r.left, r.bottom});
  } else if (height == 1) {
    stroke(TPoint{r.left, r.top}, TPoint{r.right, r.top});
  } else {
    const TPoint corners[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    for (int i = 0; i < 4; ++i) stroke(corners[i], corners[i + 1]);
    if (filled && width > 2 && height > 2) fill(TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  }
}

}  // namespace galvo
