#include "host/QtKeys.h"

namespace galvo {

Qt::Key ToQtKey(VirtualKey key) {
  const int code = static_cast<int>(key);
  if (code >= 'A' && code <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (code - 'A'));
  if (code >= static_cast<int>(VirtualKey::F1) && code <= static_cast<int>(VirtualKey::F5))
    return static_cast<Qt::Key>(Qt::Key_F1 + (code - static_cast<int>(VirtualKey::F1)));
  if (key == VirtualKey::Escape) return Qt::Key_Escape;
  return Qt::Key_unknown;
}

}  // namespace galvo
