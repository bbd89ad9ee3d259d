#pragma once
// The mapping between (time, potential) and client pixels of the graph
// rectangle. The forward direction uses the scale factors fixed by the last
// frame, kept as Real48 like every stored value; the inverse direction uses
// the axis bounds of that frame, so a mouse position reads back the values
// the picture on screen shows.

#include <cstdint>

#include "core/Real48.h"
#include "platform/Geometry.h"

namespace galvo {

struct TAxisScale;

// Pixel coordinates are limited to this magnitude (the drawing surfaces take
// 16-bit coordinates; -32768 is left out so the range is symmetric).
inline constexpr int kPixelLimit = 32767;

// origin + R(offset), R rounding halves to the even neighbour, limited to
// -kPixelLimit..kPixelLimit however large the offset. An offset that is no
// number at all (NaN) lies nowhere on the graph: it gives +kPixelLimit, which
// the graph's clipping removes.
int LimitedPixel(std::int64_t origin, Extended offset);

class TGraphMapping {
 public:
  TGraphMapping() = default;
  // Scale factors (pixels per second, pixels per volt) computed in extended
  // precision and stored as Real48; a quotient beyond the Real48 range gives
  // the largest Real48 of its sign.
  TGraphMapping(const TRect& rect, const TAxisScale& time, const TAxisScale& potential);

  const TRect& Rect() const { return rect_; }
  // A new rectangle keeps the scale factors until the next frame recomputes
  // them, as a resize is always followed by a repaint.
  void SetRect(const TRect& rect) { rect_ = rect; }
  Real48 XScale() const { return xScale_; }
  Real48 YScale() const { return yScale_; }

  // X(t) = left + R((t - time min) * x scale); Y(u) = bottom - R((u - potential min) * y scale).
  int X(Extended t) const;
  int Y(Extended u) const;
  // T(x) = time min + (x - left) / (right - left) * (time max - time min), and
  // likewise U(y) from the bottom edge upward.
  Extended T(int x) const;
  Extended U(int y) const;

 private:
  TRect rect_{};
  Real48 xScale_{};
  Real48 yScale_{};
  Real48 timeMin_{};
  Real48 timeMax_{};
  Real48 potentialMin_{};
  Real48 potentialMax_{};
};

}  // namespace galvo
