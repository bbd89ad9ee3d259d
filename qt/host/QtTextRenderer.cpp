/*
 * Draws and measures text in one font fixed at construction, whose metrics give both the baseline
 * in Draw and the size in Extent.
 */
#include "host/QtTextRenderer.h"

#include <QColor>
#include <QPainter>

#include "host/QtImage.h"
#include "host/QtText.h"

namespace galvo {

QtTextRenderer::QtTextRenderer(const QFont& font) : font_(font), metrics_(font) {}

void QtTextRenderer::Draw(PixelBuffer& buffer, const TRect& clip, TPoint origin, std::string_view text,
                          TColour colour) {
  if (text.empty() || clip.Width() <= 0 || clip.Height() <= 0) return;
  QImage image = WrapBuffer(buffer, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
  painter.setFont(font_);
  painter.setPen(QColor(colour.red, colour.green, colour.blue));
  // `origin` is the top of the text, while drawText takes the baseline: y 10 with an ascent of 12
  // gives 22.
  painter.drawText(QPoint(origin.x, origin.y + metrics_.ascent()), ToQt(text));
}

TPoint QtTextRenderer::Extent(std::string_view text) const {
  return {metrics_.horizontalAdvance(ToQt(text)), metrics_.height()};
}

}  // namespace galvo
