#include "host/QtControls.h"

#include <QFrame>
#include <QPalette>

namespace galvo {

QFrame* MakeBlackFrame(QWidget& parent) {
  auto* frame = new QFrame(&parent);
  frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  frame->setLineWidth(1);
  QPalette palette = frame->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  frame->setPalette(palette);
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  frame->setFocusPolicy(Qt::NoFocus);
  return frame;
}

}  // namespace galvo
