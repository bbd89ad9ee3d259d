#include "host/QtFonts.h"

namespace galvo {
namespace {

QFont Pinned(int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setKerning(false);
  return font;
}

}  // namespace

QFont WindowFont() { return Pinned(11); }
QFont DialogFont() { return Pinned(10); }

}  // namespace galvo
