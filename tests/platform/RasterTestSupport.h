#pragma once
// A small canvas for pixel tests and an independent reference of which
// pixels a line lights: the point nearest to the true line in each column
// (or row), the upper (or left) one on a tie, the end pixel left out.

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "platform/PixelBuffer.h"
#include "platform/RasterSurface.h"
#include "platform/headless/HeadlessTextRenderer.h"

namespace galvo::test {

inline constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBlackPixel = 0xFF000000u;

using PixelSet = std::set<std::pair<int, int>>;

struct Canvas {
  explicit Canvas(int width = 64, int height = 48) : buffer(width, height), surface(buffer, text) {}
  HeadlessTextRenderer text;
  PixelBuffer buffer;
  RasterSurface surface;

  PixelSet PixelsOf(std::uint32_t argb) const {
    PixelSet found;
    for (int y = 0; y < buffer.height(); ++y)
      for (int x = 0; x < buffer.width(); ++x)
        if (buffer.at(x, y) == argb) found.insert({x, y});
    return found;
  }
  PixelSet PixelsNot(std::uint32_t argb) const {
    PixelSet found;
    for (int y = 0; y < buffer.height(); ++y)
      for (int x = 0; x < buffer.width(); ++x)
        if (buffer.at(x, y) != argb) found.insert({x, y});
    return found;
  }
};

__extension__ typedef __int128 Wide;

// Nearest integer to numerator / denominator (denominator > 0), ties down.
inline Wide NearestTiesDown(Wide numerator, Wide denominator) {
  Wide floor = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --floor;
  const Wide rest = numerator - floor * denominator;
  return 2 * rest > denominator ? floor + 1 : floor;
}

// The step index at which the line lights (px, py), if it does.
inline std::optional<long long> LineStepAt(int x0, int y0, int x1, int y1, int px, int py) {
  const Wide dx = Wide{x1} - x0, dy = Wide{y1} - y0;
  const Wide adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const Wide n = adx > ady ? adx : ady;
  if (n == 0) return std::nullopt;
  if (adx >= ady) {
    const Wide i = (Wide{px} - x0) * (dx < 0 ? -1 : 1);
    if (i < 0 || i >= n) return std::nullopt;
    if (NearestTiesDown(Wide{y0} * n + i * dy, n) != py) return std::nullopt;
    return static_cast<long long>(i);
  }
  const Wide i = (Wide{py} - y0) * (dy < 0 ? -1 : 1);
  if (i < 0 || i >= n) return std::nullopt;
  if (NearestTiesDown(Wide{x0} * n + i * dx, n) != px) return std::nullopt;
  return static_cast<long long>(i);
}

inline PixelSet ReferenceLine(int x0, int y0, int x1, int y1, const TRect& area) {
  PixelSet lit;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (LineStepAt(x0, y0, x1, y1, x, y)) lit.insert({x, y});
  return lit;
}

}  // namespace galvo::test
