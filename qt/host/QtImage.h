#pragma once
// Qt images over the program's pixel buffers, sharing their memory: the
// buffer stays the one picture, Qt only looks at it or writes text into it.

#include <QImage>

#include "platform/PixelBuffer.h"

namespace galvo {

// The image is valid while the buffer is neither resized nor destroyed.
QImage WrapBuffer(PixelBuffer& buffer, QImage::Format format);
QImage WrapBuffer(const PixelBuffer& buffer, QImage::Format format);

}  // namespace galvo
