#include "host/QtPainterSurface.h"

#include <QFontMetrics>
#include <algorithm>
#include <limits>
#include <utility>

#include "host/QtText.h"
#include "platform/LineWalk.h"
#include "platform/PenPattern.h"
#include "platform/RectangleRule.h"

namespace galvo {
namespace {

QColor ToQColor(TColour c) { return QColor(c.red, c.green, c.blue); }
QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
bool IsEmpty(const TRect& r) { return r.left >= r.right || r.top >= r.bottom; }
TRect Normalised(TRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

}  // namespace

QtPainterSurface::QtPainterSurface(QPainter& painter, int width, int height, const QFont& font)
    : painter_(painter), width_(width), height_(height), font_(font) {}

// The job flushes before it ends the page; a surface going away later has
// no painter left to draw on.
QtPainterSurface::~QtPainterSurface() = default;

void QtPainterSurface::SelectFont(const QFont& font) { font_ = font; }

TPen QtPainterSurface::SelectPen(const TPen& pen) { return std::exchange(pen_, pen); }
TBrush QtPainterSurface::SelectBrush(const TBrush& brush) { return std::exchange(brush_, brush); }
RasterOp QtPainterSurface::SetRasterOp(RasterOp op) { return std::exchange(op_, op); }
TColour QtPainterSurface::SetBackgroundColour(TColour colour) { return std::exchange(background_, colour); }
void QtPainterSurface::SetBackgroundOpaque(bool opaque) { opaque_ = opaque; }
TColour QtPainterSurface::SetTextColour(TColour colour) { return std::exchange(textColour_, colour); }

void QtPainterSurface::SetClip(const TRect& clip) {
  Flush();
  hasClip_ = true;
  clip_ = clip;
  painter_.setClipRect(ToQRect(clip));
}

void QtPainterSurface::ClearClip() {
  Flush();
  hasClip_ = false;
  painter_.setClipping(false);
}

TRect QtPainterSurface::Clip() const {
  const TRect whole{0, 0, width_, height_};
  return hasClip_ ? Intersect(clip_, whole) : whole;
}

void QtPainterSurface::MoveTo(int x, int y) {
  position_ = {x, y};
  patternPhase_ = 0;
}

void QtPainterSurface::LineTo(int x, int y) {
  if (pen_.style != PenStyle::Null && op_ == RasterOp::Copy) Stroke(position_, {x, y}, patternPhase_);
  position_ = {x, y};
}

void QtPainterSurface::Stroke(TPoint from, TPoint to, std::int64_t& phase) {
  const TRect clip = Clip();
  if (pen_.width > 1) {
    // Wide pens are solid: a run of `width` pixels across the line at every
    // step, centred on it.
    const int before = (pen_.width - 1) / 2;
    const int after = pen_.width / 2;
    WalkLine(from, to, clip, before, after, [&](std::int64_t px, std::int64_t py, std::int64_t, bool xMajor) {
      Plot(px, py, xMajor, before, after, pen_.colour);
    });
    return;
  }
  const TPenPattern pattern = PenPatternOf(pen_.style);
  const std::int64_t start = phase;
  const TLineSteps steps =
      WalkLine(from, to, clip, 0, 0, [&](std::int64_t px, std::int64_t py, std::int64_t step, bool xMajor) {
        if (pattern.period == 1) return Plot(px, py, xMajor, 0, 0, pen_.colour);
        if ((start + step) % pattern.period < pattern.on) return Plot(px, py, xMajor, 0, 0, pen_.colour);
        if (opaque_) return Plot(px, py, xMajor, 0, 0, background_);
        CloseRun();
      });
  phase = (start + steps.count) % pattern.period;
}

void QtPainterSurface::Plot(std::int64_t x, std::int64_t y, bool xMajor, int spanBefore, int spanAfter,
                            TColour colour) {
  const TRect clip = Clip();
  // The span across the line, cut at the clip (the line walk has cut the
  // steps along it).
  const std::int64_t minor = xMajor ? y : x;
  const int lo = static_cast<int>(std::max<std::int64_t>(minor - spanBefore, xMajor ? clip.top : clip.left));
  const int hi = static_cast<int>(std::min<std::int64_t>(minor + spanAfter, (xMajor ? clip.bottom : clip.right) - 1));
  if (lo > hi) return;
  const int major = static_cast<int>(xMajor ? x : y);
  const QRect pixel = xMajor ? QRect(major, lo, 1, hi - lo + 1) : QRect(lo, major, hi - lo + 1, 1);
  if (runOpen_ && runXMajor_ == xMajor && runColour_ == colour) {
    if (xMajor && run_.top() == pixel.top() && run_.bottom() == pixel.bottom()) {
      if (major == run_.right() + 1) return run_.setRight(major);
      if (major == run_.left() - 1) return run_.setLeft(major);
    } else if (!xMajor && run_.left() == pixel.left() && run_.right() == pixel.right()) {
      if (major == run_.bottom() + 1) return run_.setBottom(major);
      if (major == run_.top() - 1) return run_.setTop(major);
    }
  }
  CloseRun();
  runOpen_ = true;
  runXMajor_ = xMajor;
  runColour_ = colour;
  run_ = pixel;
}

void QtPainterSurface::CloseRun() {
  if (!runOpen_) return;
  runOpen_ = false;
  if (!pending_.empty() && !(pendingColour_ == runColour_)) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(pendingColour_));
    painter_.drawRects(pending_.data(), static_cast<int>(pending_.size()));
    pending_.clear();
  }
  pendingColour_ = runColour_;
  pending_.push_back(run_);
}

void QtPainterSurface::Flush() {
  CloseRun();
  if (pending_.empty()) return;
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ToQColor(pendingColour_));
  painter_.drawRects(pending_.data(), static_cast<int>(pending_.size()));
  pending_.clear();
}

void QtPainterSurface::Fill(const TRect& r, TColour colour) {
  const TRect visible = Intersect(r, Clip());
  if (IsEmpty(visible)) return;
  Flush();
  painter_.fillRect(ToQRect(visible), ToQColor(colour));
}

void QtPainterSurface::Rectangle(const TRect& rect) {
  const TRect r = Normalised(rect);
  if (IsEmpty(r) || op_ == RasterOp::Invert) return;
  const TPen selected = pen_;
  pen_.width = 1;
  std::int64_t phase = 0;
  DrawClassicRectangle(
      r, selected.style != PenStyle::Null, !brush_.hollow, [&](TPoint from, TPoint to) { Stroke(from, to, phase); },
      [&](const TRect& inside) { Fill(inside, brush_.colour); });
  pen_ = selected;
}

void QtPainterSurface::FillRect(const TRect& r, TColour colour) { Fill(r, colour); }

void QtPainterSurface::FrameRect(const TRect& r, TColour colour) {
  if (IsEmpty(r)) return;
  Fill({r.left, r.top, r.right, r.top + 1}, colour);
  Fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
  Fill({r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
  Fill({r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

void QtPainterSurface::InvertRect(const TRect&) {}

void QtPainterSurface::DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) {
  if (box.Width() <= 0 || box.Height() <= 0) return;
  Flush();
  painter_.save();
  painter_.setClipRect(ToQRect(box), hasClip_ ? Qt::IntersectClip : Qt::ReplaceClip);
  if (opaque_) painter_.fillRect(ToQRect(box), ToQColor(background_));
  painter_.setFont(font_);
  painter_.setPen(ToQColor(textColour_));
  const Qt::Alignment horizontal = align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
  painter_.drawText(ToQRect(box), static_cast<int>(horizontal | Qt::AlignTop) | Qt::TextSingleLine, ToQt(text));
  painter_.restore();
}

void QtPainterSurface::TextOut(int x, int y, std::string_view text) {
  Flush();
  const QString qtext = ToQt(text);
  const QFontMetrics metrics(font_, painter_.device());
  if (opaque_) Fill({x, y, x + metrics.horizontalAdvance(qtext), y + metrics.height()}, background_);
  painter_.setFont(font_);
  painter_.setPen(ToQColor(textColour_));
  painter_.drawText(QPoint(x, y + metrics.ascent()), qtext);
}

TPoint QtPainterSurface::TextExtent(std::string_view text) const {
  const QFontMetrics metrics(font_, painter_.device());
  return {metrics.horizontalAdvance(ToQt(text)), metrics.height()};
}

}  // namespace galvo
