#include "host/BufferSurface.h"

#include <utility>

namespace galvo {

BufferSurface::BufferSurface(PixelBuffer& buffer, TextRenderer& text, std::function<void()> released)
    : raster_(buffer, text), released_(std::move(released)) {}

BufferSurface::~BufferSurface() {
  if (released_) released_();
}

}  // namespace galvo
