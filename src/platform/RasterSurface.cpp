#include "platform/RasterSurface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/LineWalk.h"
#include "platform/PenPattern.h"
#include "platform/RectangleRule.h"

// Pen patterns (platform/PenPattern.h): a polyline is one continuous
// pattern. The pattern belongs to the geometry, not to what is visible:
// clipping never shifts it.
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

int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Where in the pattern a pixel count leaves it. A curve's segments are
// mostly a pixel or two long, and a division would cost more than drawing them.
std::int64_t PhaseAfter(std::int64_t pixels, const TPenPattern& pattern) {
  if (pattern.period == 1) return 0;
  if (pattern.period == 2) return pixels & 1;
  return pixels % pattern.period;
}

std::uint64_t PackedPoint(int x, int y) {
  return std::uint64_t{static_cast<std::uint32_t>(x)} | (std::uint64_t{static_cast<std::uint32_t>(y)} << 32);
}

TPoint UnpackedPoint(std::uint64_t packed) {
  return {static_cast<int>(static_cast<std::uint32_t>(packed)),
          static_cast<int>(static_cast<std::uint32_t>(packed >> 32))};
}

bool IsEmpty(const TRect& r) { return r.left >= r.right || r.top >= r.bottom; }

TRect Normalised(TRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The visible steps of a one-pixel line as offsets into the buffer: no row
// lookup, no per-pixel branch on the pattern, the raster operation or the
// clip.
template <class Paint>
[[gnu::always_inline]] inline void WalkPixels(PixelBuffer& buffer, const TLineRun& plan, Paint paint) {
  std::uint32_t* const pixels = buffer.data();
  const std::ptrdiff_t stride = buffer.width();
  const std::ptrdiff_t majorStep = plan.xMajor ? plan.majorSign : plan.majorSign * stride;
  const std::ptrdiff_t minorStep = plan.xMajor ? plan.minorSign * stride : plan.minorSign;
  std::ptrdiff_t at = static_cast<std::ptrdiff_t>(plan.y) * stride + static_cast<std::ptrdiff_t>(plan.x);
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
}

// A dotted or dashed one-pixel line; `place` is the pattern position of the
// first visible step.
void StrokePatterned(PixelBuffer& buffer, const TLineRun& plan, const TPenPattern& pattern, std::int64_t place,
                     bool invert, bool opaque, std::uint32_t penArgb, std::uint32_t gapArgb) {
  int at = static_cast<int>(place);
  auto next = [&at, &pattern] {
    const bool on = at < pattern.on;
    if (++at == pattern.period) at = 0;
    return on;
  };
  if (invert) {
    if (opaque)
      WalkPixels(buffer, plan, [](std::uint32_t& pixel) { pixel ^= kInvertMask; });
    else
      WalkPixels(buffer, plan, [&next](std::uint32_t& pixel) {
        if (next()) pixel ^= kInvertMask;
      });
  } else {
    if (opaque)
      WalkPixels(buffer, plan, [&next, penArgb, gapArgb](std::uint32_t& pixel) { pixel = next() ? penArgb : gapArgb; });
    else
      WalkPixels(buffer, plan, [&next, penArgb](std::uint32_t& pixel) {
        if (next()) pixel = penArgb;
      });
  }
}

// A pen wider than one pixel: a solid run of `width` pixels across the line
// at every step, centred on it, clipped.
void StrokeWide(PixelBuffer& buffer, const TRect& clip, TPoint from, TPoint to, int width, bool invert,
                std::uint32_t penArgb) {
  const int before = (width - 1) / 2;
  const int after = width / 2;
  WalkLine(from, to, clip, before, after, [&](std::int64_t px, std::int64_t py, std::int64_t, bool xMajor) {
    const std::int64_t minor = xMajor ? py : px;
    const std::int64_t lo = std::max<std::int64_t>(minor - before, xMajor ? clip.top : clip.left);
    const std::int64_t hi = std::min<std::int64_t>(minor + after, (xMajor ? clip.bottom : clip.right) - 1);
    for (std::int64_t m = lo; m <= hi; ++m) {
      const int cx = static_cast<int>(xMajor ? px : m);
      const int cy = static_cast<int>(xMajor ? m : py);
      std::uint32_t& pixel = buffer.row(cy)[cx];
      pixel = invert ? pixel ^ kInvertMask : penArgb;
    }
  });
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
inline TRect RasterSurface::EffectiveClip() const {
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
    // Two pixels per 8-byte word: a dragged zoom rectangle inverts most of
    // the window twice on every pointer move.
    constexpr std::uint64_t kPairMask = (std::uint64_t{kInvertMask} << 32) | kInvertMask;
    for (int y = visible.top; y < visible.bottom; ++y) {
      std::uint32_t* const row = buffer_.row(y) + visible.left;
      std::size_t x = 0;
      for (; x + 2 <= count; x += 2) {
        std::uint64_t pair;
        std::memcpy(&pair, row + x, sizeof pair);
        pair ^= kPairMask;
        std::memcpy(row + x, &pair, sizeof pair);
      }
      if (x < count) row[x] ^= kInvertMask;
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
  position_ = PackedPoint(x, y);
  patternPhase_ = 0;
}

TPoint RasterSurface::CurrentPosition() const { return UnpackedPoint(position_); }

void RasterSurface::LineTo(int x, int y) {
  if (pen_.style != PenStyle::Null) StrokeSegment(UnpackedPoint(position_), {x, y}, patternPhase_);
  position_ = PackedPoint(x, y);
}

// Inline in LineTo: a curve is thousands of segments a pixel or two long,
// where the call and the set-up would outweigh the drawing.
[[gnu::always_inline]] inline void RasterSurface::StrokeSegment(TPoint from, TPoint to, std::int64_t& phase) {
  const TRect clip = EffectiveClip();
  const bool invert = op_ == RasterOp::Invert;
  const std::uint32_t penArgb = pen_.colour.Argb();
  if (pen_.width > 1) {
    StrokeWide(buffer_, clip, from, to, pen_.width, invert, penArgb);
    return;  // wide pens are solid: no pattern to carry on
  }

  const TPenPattern pattern = PenPatternOf(pen_.style);
  const std::int64_t start = phase;
  const TLineRun plan = PlanLine(from, to, clip, 0, 0);
  phase = PhaseAfter(start + plan.count, pattern);
  if (plan.visible == 0) return;

  if (pattern.on == pattern.period) {
    if (invert)
      WalkPixels(buffer_, plan, [](std::uint32_t& pixel) { pixel ^= kInvertMask; });
    else
      WalkPixels(buffer_, plan, [penArgb](std::uint32_t& pixel) { pixel = penArgb; });
    return;
  }
  StrokePatterned(buffer_, plan, pattern, PhaseAfter(start + plan.first, pattern), invert, opaque_, penArgb,
                  background_.Argb());
}

void RasterSurface::Rectangle(const TRect& rect) {
  const TRect r = Normalised(rect);
  if (IsEmpty(r)) return;
  const bool invert = op_ == RasterOp::Invert;
  const TPen selected = pen_;
  pen_.width = 1;
  std::int64_t phase = 0;
  DrawClassicRectangle(
      r, selected.style != PenStyle::Null, !brush_.hollow,
      [&](TPoint from, TPoint to) { StrokeSegment(from, to, phase); },
      [&](const TRect& inside) { Fill(Visible(inside), brush_.colour.Argb(), invert); });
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
  // Only right alignment needs the text's width, and measuring is as dear
  // as drawing with a real font engine.
  const int x = align == TextAlign::Left ? box.left : ClampToInt(std::int64_t{box.right} - text_.Extent(text).x);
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
