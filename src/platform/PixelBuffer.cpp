/*
 * Resizes a pixel image and paints the border around a kept rectangle, both row by row after
 * limiting their ranges to the pixels that exist.
 */
#include "platform/PixelBuffer.h"

#include <algorithm>
#include <cstddef>

namespace galvo {

void PixelBuffer::Resize(int width, int height, std::uint32_t fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // A new width moves every row's start, so rows go into a fresh vector; row() needs the old
  // width_ until the copy ends, and earlier pixel pointers then dangle.
  std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  const int keepWidth = std::min(width, width_);
  const int keepHeight = std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y) {
    const std::uint32_t* from = row(y);
    std::copy(from, from + keepWidth, resized.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
  }
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
}

void FillOutside(PixelBuffer& buffer, const TRect& keep, std::uint32_t argb) {
  const int width = buffer.width(), height = buffer.height();
  // Clamping right from left up keeps the spans ordered: in a buffer 100 wide, keep 120..150 gives
  // 100..100, so whole rows are filled.
  const int left = std::clamp(keep.left, 0, width), right = std::clamp(keep.right, left, width);
  const int top = std::clamp(keep.top, 0, height), bottom = std::clamp(keep.bottom, top, height);
  const bool kept = left < right && top < bottom;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = buffer.row(y);
    if (!kept || y < top || y >= bottom) {
      std::fill(row, row + width, argb);
    } else {
      std::fill(row, row + left, argb);
      std::fill(row + right, row + width, argb);
    }
  }
}

}  // namespace galvo
