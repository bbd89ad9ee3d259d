#include "host/PreviewOverlay.h"

#include <QPaintEvent>
#include <QPainter>

#include "host/QtImage.h"

namespace galvo {

PreviewOverlay::PreviewOverlay(QWidget& dialog)
    : QWidget(&dialog), buffer_(dialog.width(), dialog.height(), 0x00000000u) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, dialog.width(), dialog.height());
  raise();
  show();
}

void PreviewOverlay::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawImage(0, 0, WrapBuffer(static_cast<const PixelBuffer&>(buffer_), QImage::Format_ARGB32));
}

}  // namespace galvo
