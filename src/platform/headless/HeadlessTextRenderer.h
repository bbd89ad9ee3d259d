#pragma once
// Text for the headless host: the built-in 6 x 10 font, so tests see where
// text went and how far it reached.

#include "platform/TextRenderer.h"

namespace galvo {

class HeadlessTextRenderer final : public TextRenderer {
 public:
  void Draw(PixelBuffer& buffer, const TRect& clip, TPoint origin, std::string_view text, TColour colour) override;
  // 6 pixels per character by 10.
  TPoint Extent(std::string_view text) const override;
};

}  // namespace galvo
