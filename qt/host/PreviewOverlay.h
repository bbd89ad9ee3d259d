#pragma once
// A dialog's drawing surface: a pane over the whole client area that shows
// only what has been drawn on it. Its buffer starts fully transparent and the
// program's rasteriser writes opaque pixels, so the dialog's controls stay
// visible wherever nothing was drawn; mouse input passes through it.

#include <QWidget>

#include "platform/PixelBuffer.h"

namespace galvo {

class PreviewOverlay final : public QWidget {
 public:
  explicit PreviewOverlay(QWidget& dialog);

  PixelBuffer& Buffer() { return buffer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PixelBuffer buffer_;
};

}  // namespace galvo
