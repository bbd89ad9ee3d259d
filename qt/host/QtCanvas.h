#pragma once
// The main window's client area: a widget that shows the backing pixel
// buffer the program draws into, and passes its mouse and size events on in
// the window library's terms.

#include <QWidget>

#include "platform/PixelBuffer.h"
#include "platform/Window.h"

namespace galvo {

class CanvasListener {
 public:
  virtual void CanvasResized() = 0;
  // Just before the buffer is shown: the moment for a pending program paint.
  virtual void CanvasAboutToPaint() = 0;
  virtual void CanvasMouse(const TMouseEvent& event) = 0;

 protected:
  ~CanvasListener() = default;
};

class QtCanvas final : public QWidget {
 public:
  QtCanvas(CanvasListener& listener, QWidget* parent);

  PixelBuffer& Buffer() { return buffer_; }
  const PixelBuffer& Buffer() const { return buffer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Mouse(MouseAction action, const QMouseEvent& event);

  CanvasListener& listener_;
  PixelBuffer buffer_;
};

}  // namespace galvo
