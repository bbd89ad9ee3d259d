#pragma once
// A 32 x 32 drawing board for the program's icons: pixels 0xAARRGGBB, fully
// transparent until a shape covers them. Shapes are clipped to the board.

#include <array>
#include <cmath>
#include <cstddef>

namespace galvo {

class IconCanvas {
 public:
  static constexpr int kSize = 32;
  using Pixels = std::array<unsigned, std::size_t{kSize} * kSize>;

  void Plot(int x, int y, unsigned argb) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    pixels_[Index(x, y)] = argb;
  }
  unsigned At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Inclusive corners.
  void FillRect(int left, int top, int right, int bottom, unsigned argb) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Plot(x, y, argb);
  }
  void HLine(int left, int right, int y, unsigned argb) { FillRect(left, y, right, y, argb); }
  void VLine(int x, int top, int bottom, unsigned argb) { FillRect(x, top, x, bottom, argb); }

  void FillDisc(double cx, double cy, double radius, unsigned argb) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const double dx = x + 0.5 - cx;
        const double dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= radius * radius) Plot(x, y, argb);
      }
  }

  // A stroke `width` pixels thick along the line from (x0, y0) to (x1, y1).
  void Stroke(double x0, double y0, double x1, double y1, double width, unsigned argb) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int steps = static_cast<int>(std::ceil(length * 4.0)) + 1;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      FillDisc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2.0, argb);
    }
  }

  const Pixels& pixels() const { return pixels_; }

 private:
  // Widened before the multiplication, so no int product is widened after it.
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x); }

  Pixels pixels_{};
};

}  // namespace galvo
