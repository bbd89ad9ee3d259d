#pragma once
// Draws text into a pixel buffer. The Qt host draws with its font engine; the
// headless host uses a small built-in font of its own so tests see pixels too.

#include <string_view>

#include "core/Colour.h"
#include "platform/Geometry.h"
#include "platform/PixelBuffer.h"

namespace galvo {

class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // Draws the text (8-bit Windows-1252) with its top-left at `origin`, in the
  // colour, writing only pixels inside `clip` (already limited to the buffer).
  virtual void Draw(PixelBuffer& buffer, const TRect& clip, TPoint origin, std::string_view text, TColour colour) = 0;
  virtual TPoint Extent(std::string_view text) const = 0;
};

}  // namespace galvo
