#include "host/QtIcon.h"

#include "resources/Resources.h"

namespace galvo {

QImage IconImage(std::string_view name) {
  const TIcon* icon = FindIcon(name);
  if (!icon || !icon->pixels || icon->width <= 0 || icon->height <= 0) return {};
  // The resource table is constant; the image is copied so it owns its pixels.
  return QImage(reinterpret_cast<const uchar*>(icon->pixels), icon->width, icon->height,
                static_cast<qsizetype>(icon->width) * 4, QImage::Format_ARGB32)
      .copy();
}

}  // namespace galvo
