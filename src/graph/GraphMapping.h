#pragma once
// The mapping between (time, potential) and client pixels of the graph
// rectangle. The forward direction uses the scale factors fixed by the last
// frame, kept as Real48 like every stored value; the inverse direction uses
// the axis bounds of that frame, so a mouse position reads back the values
// the picture on screen shows.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/Real48.h"
#include "core/Rounding.h"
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

namespace mapping_detail {

// Offsets are cut to this many pixels before rounding: beyond it every
// result is limited anyway, and the bound is an integer, so cutting and
// rounding commute.
inline constexpr int kReach = 4 * kPixelLimit;

static_assert(kReach <= kSmallIntegerReach);

// LimitedPixel for an origin already within +-kReach, inline: the forward
// mapping runs for every point of every redraw, and an extended value
// passed to a function goes through memory (on x86-64 the 80-bit format
// has no registers for arguments).
inline int PixelAt(int origin, Extended offset) {
  constexpr Extended kReachValue = kReach;
  int step = 0;
  if (std::fabs(offset) <= kReachValue) {
    step = NearestSmallInteger(offset);
  } else {
    if (std::isnan(offset)) return kPixelLimit;
    step = offset > 0 ? kReach : -kReach;
  }
  return std::clamp(origin + step, -kPixelLimit, kPixelLimit);
}

// PixelAt for an offset computed in double from doubles that a stored
// point and the frame give exactly (Real48 values and factors), when that
// provably rounds as the extended computation does; `exact` gives the
// extended result near a half-pixel, where the two could part.
//
// Both the double and the extended offset come from one subtraction and one
// product of Real48 values, each correctly rounded, with no overflow or
// underflow (Real48 magnitudes lie within 2^-128..2^127, a double's within
// 2^-1022..2^1024). So each lies within 2^-52 |exact offset| of the exact
// offset (two roundings of at most 2^-53 relative), and they differ by less
// than 2^-51 |offset|. The rounding can only part where a half-integer lies
// that close; 2^-50 leaves a margin for the test's own rounding.
template <typename Exact>
inline int PixelFromDouble(int origin, double offset, Exact exact) {
  // Where double arithmetic is carried out in a wider format the analysis
  // below does not hold: the extended path then maps every point.
  if constexpr (FLT_EVAL_METHOD != 0) return exact();
  constexpr double kReachValue = kReach;
  constexpr double kShift = 0x1.8p52;  // x + kShift rounds x to an integer, halves to even, for |x| < 2^51
  if (std::fabs(offset) > kReachValue) {
    // Beyond the reach both limit (the extended offset is at least
    // kReach (1 - 2^-51), which still rounds to kReach).
    return std::clamp(origin + (offset > 0 ? kReach : -kReach), -kPixelLimit, kPixelLimit);
  }
  const double nearest = (offset + kShift) - kShift;
  const double toHalf = 0.5 - std::fabs(offset - nearest);
  if (toHalf <= std::fabs(offset) * 0x1p-50) return exact();
  return std::clamp(origin + static_cast<int>(nearest), -kPixelLimit, kPixelLimit);
}

}  // namespace mapping_detail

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
  void SetRect(const TRect& rect) {
    rect_ = rect;
    SetOrigins();
  }
  Real48 XScale() const { return xScale_; }
  Real48 YScale() const { return yScale_; }

  // X(t) = left + R((t - time min) * x scale); Y(u) = bottom - R((u - potential min) * y scale).
  int X(Extended t) const { return mapping_detail::PixelAt(xOrigin_, (t - timeMinValue_) * xScaleValue_); }
  // bottom - R(p) equals bottom + R(-p): rounding halves to even is symmetric.
  int Y(Extended u) const { return mapping_detail::PixelAt(yOrigin_, -((u - potentialMinValue_) * yScaleValue_)); }
  // X and Y of a stored point: exactly X(t.Value()) and Y(u.Value()), in
  // double arithmetic but within a hair (2^-50 of the offset) of a half-pixel.
  int X(const Real48& t) const {
    const double time = t.DoubleValue();
    return mapping_detail::PixelFromDouble(xOrigin_, (time - timeMinValue_) * xScaleValue_,
                                           [&] { return X(static_cast<Extended>(time)); });
  }
  int Y(const Real48& u) const {
    const double potential = u.DoubleValue();
    return mapping_detail::PixelFromDouble(yOrigin_, -((potential - potentialMinValue_) * yScaleValue_),
                                           [&] { return Y(static_cast<Extended>(potential)); });
  }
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
  // The same values decoded once per frame for the forward mapping. Every
  // Real48 is exactly a double, and a double loads much faster than an
  // 80-bit extended value does.
  double timeMinValue_ = 0;
  double potentialMinValue_ = 0;
  double xScaleValue_ = 0;
  double yScaleValue_ = 0;
  // The left and bottom edges limited to +-kReach, which leaves every
  // limited result as it is.
  int xOrigin_ = 0;
  int yOrigin_ = 0;

  void SetOrigins() {
    xOrigin_ = std::clamp(rect_.left, -mapping_detail::kReach, mapping_detail::kReach);
    yOrigin_ = std::clamp(rect_.bottom, -mapping_detail::kReach, mapping_detail::kReach);
  }
};

}  // namespace galvo
