#include "host/QtCanvas.h"

#include <QGuiApplication>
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
  // Qt keeps sending a button's moves and its release to the widget it was
  // pressed on wherever the pointer goes. The window does not capture the
  // pointer: what happens outside the client area is not its business.
  if ((action == MouseAction::Move || action == MouseAction::RightUp) && !rect().contains(at)) return;
  TMouseEvent out;
  out.action = action;
  out.x = at.x();
  out.y = at.y();
  // A left press reads Shift and Ctrl as they are when it is handled.
  const Qt::KeyboardModifiers keys =
      action == MouseAction::LeftDown ? QGuiApplication::queryKeyboardModifiers() : event.modifiers();
  out.shift = keys.testFlag(Qt::ShiftModifier);
  out.control = keys.testFlag(Qt::ControlModifier);
  out.leftButton = event.buttons().testFlag(Qt::LeftButton);
  out.rightButton = event.buttons().testFlag(Qt::RightButton);
  listener_.CanvasMouse(out);
}

}  // namespace galvo
