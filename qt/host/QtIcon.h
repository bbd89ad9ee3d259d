#pragma once
// The program's icons (resources/Resources.h) as Qt images.

#include <QImage>
#include <string_view>

namespace galvo {

// A null image for an unknown icon name.
QImage IconImage(std::string_view name);

}  // namespace galvo
