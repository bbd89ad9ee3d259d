#pragma once
// The classic virtual keys of the accelerator table as Qt keys.

#include <Qt>

#include "resources/MenuTemplate.h"

namespace galvo {

// Qt::Key_unknown for VirtualKey::None or a key this table does not know.
Qt::Key ToQtKey(VirtualKey key);

}  // namespace galvo
