#include "platform/RasterSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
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

// A full redraw fills most of the window, so fills run at the speed of the
// C library's block operations: a colour whose four bytes are equal (white)
// is a byte fill; any other is written once into the first row and that row
// copied to the rest.
void RasterSurface::Fill(const TRect& visible, std::uint32_t argb, bool invert) {
  if (IsEmpty(visible)) return;
  const std::size_t count = static_cast<std::size_t>(visible.right - visible.left);
  if (invert) {
    for (int y = visible.top; y < visible.bottom; ++y) {
      std::uint32_t* const row = buffer_.row(y) + visible.left;
      for (std::size_t x = 0; x < count; ++x) row[x] ^= kInvertMask;
    }
    return;
  }
  const std::uint32_t* const firstRow = buffer_.row(visible.top) + visible.left;
  const auto byte = static_cast<unsigned char>(argb & 0xFFu);
  if (argb == 0x01010101u * byte) {
    for (int y = visible.top; y < visible.bottom; ++y)
      std::memset(buffer_.row(y) + visible.left, byte, count * sizeof(std::uint32_t));
    return;
  }
  std::fill_n(buffer_.row(visible.top) + visible.left, count, argb);
  for (int y = visible.top + 1; y < visible.bottom; ++y)
    std::memcpy(buffer_.row(y) + visible.left, firstRow, count * sizeof(std::uint32_t));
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
  const TLineRun plan = PlanLine(from, to, clip, 0, 0);
  phase = (start + plan.count) % pattern.period;
  if (plan.visible == 0) return;

  // The visible steps as offsets into the buffer: no row lookup, no
  // per-pixel branch on the pattern, the raster operation or the clip.
  std::uint32_t* const pixels = buffer_.data();
  const std::ptrdiff_t stride = buffer_.width();
  const std::ptrdiff_t majorStep = plan.xMajor ? plan.majorSign : plan.majorSign * stride;
  const std::ptrdiff_t minorStep = plan.xMajor ? plan.minorSign * stride : plan.minorSign;
  const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(plan.y) * stride + static_cast<std::ptrdiff_t>(plan.x);
  auto walk = [&](auto paint) {
    std::ptrdiff_t at = origin;
    std::int64_t remainder = plan.remainder;
    for (std::int64_t k = 0; k < plan.visible; ++k) {
      paint(pixels[at]);
      at += majorStep;
      remainder += plan.rise;
      if (remainder >= plan.run) {
        remainder -= plan.run;
        at += minorStep;
      }
    }
  };

  if (pattern.on == pattern.period) {
    if (invert) walk([](std::uint32_t& pixel) { pixel ^= kInvertMask; });
    else walk([penArgb](std::uint32_t& pixel) { pixel = penArgb; });
    return;
  }
  // Position in the pattern of the first visible step, then counted on.
  int place = static_cast<int>((start + plan.first) % pattern.period);
  auto next = [&place, &pattern] {
    const bool on = place < pattern.on;
    if (++place == pattern.period) place = 0;
    return on;
  };
  if (invert) {
    if (opaque_) walk([](std::uint32_t& pixel) { pixel ^= kInvertMask; });
    else walk([&next](std::uint32_t& pixel) { if (next()) pixel ^= kInvertMask; });
  } else {
    if (opaque_) walk([&next, penArgb, gapArgb](std::uint32_t& pixel) { pixel = next() ? penArgb : gapArgb; });
    else walk([&next, penArgb](std::uint32_t& pixel) { if (next()) pixel = penArgb; });
  }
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
