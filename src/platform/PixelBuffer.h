#pragma once
// A 32-bit pixel image (0xAARRGGBB, alpha always FF), row by row: the backing
// image of the main window and of dialog previews. Hosts show it; tests read it.

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

namespace galvo {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, std::uint32_t fill = 0xFFFFFFFFu)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }
  std::uint32_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t at(int x, int y) const { return row(y)[x]; }
  void set(int x, int y, std::uint32_t argb) { row(y)[x] = argb; }

  // Keeps the top-left content that still fits; new pixels get the fill.
  void Resize(int width, int height, std::uint32_t fill = 0xFFFFFFFFu);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// Every pixel outside `keep` (right and bottom edges excluded; any part of
// it may lie off the buffer) set to `argb`: the erase around an area the
// next paint covers anyway.
void FillOutside(PixelBuffer& buffer, const TRect& keep, std::uint32_t argb);

}  // namespace galvo
