#include "host/BufferSurface.h"

#include <utility>

namespace galvo {

BufferSurface::BufferSurface(PixelBuffer& buffer, TextRenderer& text, std::function<void()> released)
    : BufferSurface(buffer, text, nullptr, std::move(released)) {}

BufferSurface::BufferSurface(PixelBuffer& buffer, TextRenderer& text, std::shared_ptr<TDamage> damage,
                             std::function<void()> released)
    : raster_(buffer, text), damage_(std::move(damage)), released_(std::move(released)) {
  if (damage_) to_ = &tracked_.emplace(raster_, *damage_);
}

BufferSurface::~BufferSurface() {
  if (released_) released_();
}

}  // namespace galvo
