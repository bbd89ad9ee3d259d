#include "host/QtCanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "host/QtImage.h"

namespace galvo {

QtCanvas::QtCanvas(CanvasListener& listener, QWidget* parent) : QWidget(parent), listener_(listener) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
}

void QtCanvas::paintEvent(QPaintEvent* event) {
  listener_.CanvasAboutToPaint();
  QPainter painter(this);
  painter.setClipRegion(event->region());
  painter.drawImage(0, 0, WrapBuffer(static_cast<const PixelBuffer&>(buffer_), QImage::Format_RGB32));
  // While a run holds the buffer at its old size the rest stays blank.
  if (width() > buffer_.width()) painter.fillRect(buffer_.width(), 0, width() - buffer_.width(), height(), Qt::white);
  if (height() > buffer_.height())
    painter.fillRect(0, buffer_.height(), width(), height() - buffer_.height(), Qt::white);
}

void QtCanvas::resizeEvent(QResizeEvent*) { listener_.CanvasResized(); }

// The classic order of a double click: down, up, double click, up. Qt
// delivers exactly that (no second press), so the events map one to one.
void QtCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(MouseAction::LeftDown, *event);
  if (event->button() == Qt::RightButton) Mouse(MouseAction::RightDown, *event);
}

void QtCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) Mouse(MouseAction::RightUp, *event);
}

// A quick second right click starts a zoom rectangle like any right press.
void QtCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Mouse(MouseAction::LeftDoubleClick, *event);
  if (event->button() == Qt::RightButton) Mouse(MouseAction::RightDown, *event);
}

void QtCanvas::mouseMoveEvent(QMouseEvent* event) { Mouse(MouseAction::Move, *event); }

void QtCanvas::Mouse(MouseAction action, const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  MouseEvent out;
  out.action = action;
  out.x = at.x();
  out.y = at.y();
  out.shift = event.modifiers().testFlag(Qt::ShiftModifier);
  out.control = event.modifiers().testFlag(Qt::ControlModifier);
  out.leftButton = event.buttons().testFlag(Qt::LeftButton);
  out.rightButton = event.buttons().testFlag(Qt::RightButton);
  listener_.CanvasMouse(out);
}

}  // namespace galvo
