#include "host/QtPainterSurface.h"

#include <QFontMetrics>
#include <algorithm>
#include <utility>

#include "host/QtText.h"

namespace galvo {
namespace {

QColor ToQColor(TColour c) { return QColor(c.red, c.green, c.blue); }
QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

QtPainterSurface::QtPainterSurface(QPainter& painter, int width, int height, const QFont& font)
    : painter_(painter), width_(width), height_(height), font_(font) {}

void QtPainterSurface::SelectFont(const QFont& font) { font_ = font; }

TPen QtPainterSurface::SelectPen(const TPen& pen) { return std::exchange(pen_, pen); }
TBrush QtPainterSurface::SelectBrush(const TBrush& brush) { return std::exchange(brush_, brush); }
RasterOp QtPainterSurface::SetRasterOp(RasterOp op) { return std::exchange(op_, op); }
TColour QtPainterSurface::SetBackgroundColour(TColour colour) { return std::exchange(background_, colour); }
void QtPainterSurface::SetBackgroundOpaque(bool opaque) { opaque_ = opaque; }
TColour QtPainterSurface::SetTextColour(TColour colour) { return std::exchange(textColour_, colour); }

void QtPainterSurface::SetClip(const TRect& clip) { painter_.setClipRect(ToQRect(clip)); }
void QtPainterSurface::ClearClip() { painter_.setClipping(false); }

void QtPainterSurface::MoveTo(int x, int y) { position_ = {x, y}; }

QPen QtPainterSurface::LinePen() const {
  Qt::PenStyle style = Qt::SolidLine;
  switch (pen_.style) {
    case PenStyle::Solid: style = Qt::SolidLine; break;
    case PenStyle::Dash: style = Qt::DashLine; break;
    case PenStyle::Dot: style = Qt::DotLine; break;
    case PenStyle::Null: style = Qt::NoPen; break;
  }
  QPen pen(ToQColor(pen_.colour), std::max(pen_.width, 1), style, Qt::FlatCap, Qt::MiterJoin);
  return pen;
}

void QtPainterSurface::LineTo(int x, int y) {
  if (pen_.style != PenStyle::Null && op_ == RasterOp::Copy) {
    painter_.setBackgroundMode(opaque_ ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.setBackground(ToQColor(background_));
    painter_.setPen(LinePen());
    painter_.drawLine(position_.x, position_.y, x, y);
  }
  position_ = {x, y};
}

void QtPainterSurface::Rectangle(const TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (!brush_.hollow) painter_.fillRect(ToQRect(r), ToQColor(brush_.colour));
  if (pen_.style != PenStyle::Null && op_ == RasterOp::Copy) FrameRect(r, pen_.colour);
}

void QtPainterSurface::FillRect(const TRect& r, TColour colour) {
  if (r.Width() > 0 && r.Height() > 0) painter_.fillRect(ToQRect(r), ToQColor(colour));
}

void QtPainterSurface::FrameRect(const TRect& r, TColour colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const QColor c = ToQColor(colour);
  painter_.fillRect(QRect(r.left, r.top, r.Width(), 1), c);
  painter_.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), c);
  painter_.fillRect(QRect(r.left, r.top, 1, r.Height()), c);
  painter_.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), c);
}

void QtPainterSurface::InvertRect(const TRect&) {}

void QtPainterSurface::DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) {
  if (box.Width() <= 0 || box.Height() <= 0) return;
  painter_.save();
  painter_.setClipRect(ToQRect(box), Qt::IntersectClip);
  painter_.fillRect(ToQRect(box), ToQColor(background_));
  painter_.setFont(font_);
  painter_.setPen(ToQColor(textColour_));
  const Qt::Alignment horizontal = align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
  painter_.drawText(ToQRect(box), static_cast<int>(horizontal | Qt::AlignTop) | Qt::TextSingleLine,
                    ToQt(text));
  painter_.restore();
}

void QtPainterSurface::TextOut(int x, int y, std::string_view text) {
  const QString qtext = ToQt(text);
  const QFontMetrics metrics(font_, painter_.device());
  if (opaque_)
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(qtext), metrics.height()), ToQColor(background_));
  painter_.setFont(font_);
  painter_.setPen(ToQColor(textColour_));
  painter_.drawText(QPoint(x, y + metrics.ascent()), qtext);
}

TPoint QtPainterSurface::TextExtent(std::string_view text) const {
  const QFontMetrics metrics(font_, painter_.device());
  return {metrics.horizontalAdvance(ToQt(text)), metrics.height()};
}

}  // namespace galvo
