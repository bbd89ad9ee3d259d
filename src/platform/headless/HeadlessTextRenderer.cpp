#include "platform/headless/HeadlessTextRenderer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/headless/HeadlessFont.h"

namespace galvo {

void HeadlessTextRenderer::Draw(PixelBuffer& buffer, const TRect& clip, TPoint origin, std::string_view text,
                                TColour colour) {
  const TRect area{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, buffer.width()),
                   std::min(clip.bottom, buffer.height())};
  if (area.left >= area.right || area.top >= area.bottom || text.empty()) return;
  const std::uint32_t argb = colour.Argb();
  const std::int64_t top = std::int64_t{origin.y} + kHeadlessGlyphTop;
  if (top >= area.bottom || top + kHeadlessGlyphHeight <= area.top) return;

  // Only the characters whose cells meet the clip are looked at.
  const std::int64_t left = origin.x;
  const std::int64_t count = static_cast<std::int64_t>(text.size());
  const std::int64_t firstChar = std::max<std::int64_t>(0, (area.left - left) / kHeadlessCellWidth - 1);
  for (std::int64_t k = firstChar; k < count; ++k) {
    const std::int64_t cellLeft = left + k * kHeadlessCellWidth;
    if (cellLeft >= area.right) break;
    const auto glyph = HeadlessGlyph(static_cast<unsigned char>(text[static_cast<std::size_t>(k)]));
    for (int column = 0; column < kHeadlessGlyphWidth; ++column) {
      const std::int64_t x = cellLeft + column;
      if (x < area.left || x >= area.right) continue;
      for (int r = 0; r < kHeadlessGlyphHeight; ++r) {
        const std::int64_t y = top + r;
        if (y < area.top || y >= area.bottom || ((glyph[column] >> r) & 1) == 0) continue;
        buffer.set(static_cast<int>(x), static_cast<int>(y), argb);
      }
    }
  }
}

TPoint HeadlessTextRenderer::Extent(std::string_view text) const {
  const std::int64_t width = static_cast<std::int64_t>(text.size()) * kHeadlessCellWidth;
  return {static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max())), kHeadlessCellHeight};
}

}  // namespace galvo
