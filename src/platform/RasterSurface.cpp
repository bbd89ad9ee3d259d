#include "platform/RasterSurface.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/LineWalk.h"

// Pen patterns. The graph's grid is drawn with the dotted and dashed pens of
// the classic desktop, and its look is part of the program: a dotted grid
// line lights every other pixel (1 on, 1 off), a dashed one 18 pixels on and
// 6 off. A pattern starts "on" at the first pixel after MoveTo and runs on
// from one LineTo to the next, so a polyline is one continuous pattern. The
// pattern belongs to the geometry, not to what is visible: clipping never
// shifts it.
//
// Gaps are painted in the background colour while the background is opaque
// (the default) and left alone while it is transparent. The raster operation
// applies to the gaps as it does to the dashes: with Invert, an opaque
// styled line inverts every pixel it covers.
//
// Pens wider than one pixel draw a solid run of `width` pixels across the
// line at every step, centred on it, whatever their style (wide pens of the
// classic desktop are solid). Rectangle outlines are always one pixel.

namespace galvo {
namespace {

constexpr std::uint32_t kInvertMask = 0x00FFFFFFu;

struct TPattern {
  int on = 1;
  int period = 1;  // on == period: solid
};

TPattern PatternOf(PenStyle style) {
  switch (style) {
    case PenStyle::Dot: return {1, 2};
    case PenStyle::Dash: return {18, 24};
    case PenStyle::Solid:
    case PenStyle::Null: break;
  }
  return {1, 1};
}

int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const TRect& r) { return r.left >= r.right || r.top >= r.bottom; }

TRect Normalised(TRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

}  // namespace

RasterSurface::RasterSurface(PixelBuffer& buffer, TextRenderer& text) : buffer_(buffer), text_(text) {}

int RasterSurface::Width() const { return buffer_.width(); }
int RasterSurface::Height() const { return buffer_.height(); }

TPen RasterSurface::SelectPen(const TPen& pen) { return std::exchange(pen_, pen); }
TBrush RasterSurface::SelectBrush(const TBrush& brush) { return std::exchange(brush_, brush); }
RasterOp RasterSurface::SetRasterOp(RasterOp op) { return std::exchange(op_, op); }
TColour RasterSurface::SetBackgroundColour(TColour colour) { return std::exchange(background_, colour); }
void RasterSurface::SetBackgroundOpaque(bool opaque) { opaque_ = opaque; }
TColour RasterSurface::SetTextColour(TColour colour) { return std::exchange(textColour_, colour); }

void RasterSurface::SetClip(const TRect& clip) {
  hasClip_ = true;
  clip_ = clip;
}

void RasterSurface::ClearClip() { hasClip_ = false; }

// The buffer may change size while a surface lives (the window is resized
// during a run), so the clip is limited to the buffer at every use.
TRect RasterSurface::EffectiveClip() const {
  const TRect whole{0, 0, buffer_.width(), buffer_.height()};
  return hasClip_ ? Intersect(clip_, whole) : whole;
}

TRect RasterSurface::Visible(const TRect& r) const { return Intersect(r, EffectiveClip()); }

void RasterSurface::Fill(const TRect& visible, std::uint32_t argb, bool invert) {
  if (IsEmpty(visible)) return;
  for (int y = visible.top; y < visible.bottom; ++y) {
    std::uint32_t* row = buffer_.row(y);
    if (invert)
      for (int x = visible.left; x < visible.right; ++x) row[x] ^= kInvertMask;
    else
      std::fill(row + visible.left, row + visible.right, argb);
  }
}

void RasterSurface::MoveTo(int x, int y) {
  position_ = {x, y};
  patternPhase_ = 0;
}

TPoint RasterSurface::CurrentPosition() const { return position_; }

void RasterSurface::LineTo(int x, int y) {
  const TPoint to{x, y};
  if (pen_.style != PenStyle::Null) StrokeSegment(position_, to, patternPhase_);
  position_ = to;
}

void RasterSurface::StrokeSegment(TPoint from, TPoint to, std::int64_t& phase) {
  const TRect clip = EffectiveClip();
  const bool invert = op_ == RasterOp::Invert;
  const std::uint32_t penArgb = pen_.colour.Argb();
  const std::uint32_t gapArgb = background_.Argb();
  const int width = std::max(pen_.width, 1);

  if (width > 1) {
    const int before = (width - 1) / 2;
    const int after = width / 2;
    WalkLine(from, to, clip, before, after, [&](std::int64_t px, std::int64_t py, std::int64_t, bool xMajor) {
      const std::int64_t minor = xMajor ? py : px;
      const std::int64_t lo = std::max<std::int64_t>(minor - before, xMajor ? clip.top : clip.left);
      const std::int64_t hi = std::min<std::int64_t>(minor + after, (xMajor ? clip.bottom : clip.right) - 1);
      for (std::int64_t m = lo; m <= hi; ++m) {
        const int cx = static_cast<int>(xMajor ? px : m);
        const int cy = static_cast<int>(xMajor ? m : py);
        std::uint32_t& pixel = buffer_.row(cy)[cx];
        pixel = invert ? pixel ^ kInvertMask : penArgb;
      }
    });
    return;  // wide pens are solid: no pattern to carry on
  }

  const TPattern pattern = PatternOf(pen_.style);
  const std::int64_t start = phase;
  const TLineSteps steps = WalkLine(from, to, clip, 0, 0, [&](std::int64_t px, std::int64_t py, std::int64_t i, bool) {
    const bool on = (start + i) % pattern.period < pattern.on;
    if (!on && !opaque_) return;
    std::uint32_t& pixel = buffer_.row(static_cast<int>(py))[static_cast<int>(px)];
    pixel = invert ? pixel ^ kInvertMask : (on ? penArgb : gapArgb);
  });
  phase = (start + steps.count) % pattern.period;
}

void RasterSurface::Rectangle(const TRect& rect) {
  const TRect r = Normalised(rect);
  if (IsEmpty(r)) return;
  const bool invert = op_ == RasterOp::Invert;

  if (pen_.style == PenStyle::Null) {
    // Without an outline the classic desktop fills one pixel less to the
    // right and at the bottom.
    if (!brush_.hollow) Fill(Visible({r.left, r.top, r.right - 1, r.bottom - 1}), brush_.colour.Argb(), invert);
    return;
  }

  // Sides as 64-bit: the corners may be far apart.
  const std::int64_t width = std::int64_t{r.right} - r.left;
  const std::int64_t height = std::int64_t{r.bottom} - r.top;
  const TPen selected = pen_;
  pen_.width = 1;  // outlines are one pixel whatever the pen's width
  std::int64_t phase = 0;
  if (width == 1) {
    StrokeSegment({r.left, r.top}, {r.left, r.bottom}, phase);
  } else if (height == 1) {
    StrokeSegment({r.left, r.top}, {r.right, r.top}, phase);
  } else {
    // One closed polyline, each pixel of the outline exactly once (so an
    // inverting rectangle drawn twice restores every pixel).
    const TPoint corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1},
                              {r.left, r.bottom - 1}, {r.left, r.top}};
    for (int i = 0; i < 4; ++i) StrokeSegment(corners[i], corners[i + 1], phase);
    if (!brush_.hollow && width > 2 && height > 2)
      Fill(Visible({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}), brush_.colour.Argb(), invert);
  }
  pen_ = selected;
}

// FillRect, FrameRect and InvertRect paint with a brush: the pens' raster
// operation plays no part.
void RasterSurface::FillRect(const TRect& r, TColour colour) { Fill(Visible(r), colour.Argb(), false); }

void RasterSurface::FrameRect(const TRect& r, TColour colour) {
  if (IsEmpty(r)) return;
  const std::uint32_t argb = colour.Argb();
  Fill(Visible({r.left, r.top, r.right, r.top + 1}), argb, false);
  Fill(Visible({r.left, r.bottom - 1, r.right, r.bottom}), argb, false);
  Fill(Visible({r.left, r.top + 1, r.left + 1, r.bottom - 1}), argb, false);
  Fill(Visible({r.right - 1, r.top + 1, r.right, r.bottom - 1}), argb, false);
}

void RasterSurface::InvertRect(const TRect& r) { Fill(Visible(r), 0, true); }

void RasterSurface::DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) {
  const TRect region = Visible(box);
  if (IsEmpty(region)) return;
  if (opaque_) Fill(region, background_.Argb(), false);
  const TPoint extent = text_.Extent(text);
  const int x = align == TextAlign::Left ? box.left : ClampToInt(std::int64_t{box.right} - extent.x);
  text_.Draw(buffer_, region, {x, box.top}, text, textColour_);
}

void RasterSurface::TextOut(int x, int y, std::string_view text) {
  const TPoint extent = text_.Extent(text);
  const TRect cell{x, y, ClampToInt(std::int64_t{x} + extent.x), ClampToInt(std::int64_t{y} + extent.y)};
  if (opaque_) Fill(Visible(cell), background_.Argb(), false);
  const TRect clip = EffectiveClip();
  if (!IsEmpty(clip)) text_.Draw(buffer_, clip, {x, y}, text, textColour_);
}

TPoint RasterSurface::TextExtent(std::string_view text) const { return text_.Extent(text); }

}  // namespace galvo
