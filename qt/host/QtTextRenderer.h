#pragma once
// Text into a pixel buffer through Qt's font engine: a painter on an image
// that wraps the buffer's own memory, so the text lands among the pixels the
// program's rasteriser drew.

#include <QFont>
#include <QFontMetrics>

#include "platform/TextRenderer.h"

namespace galvo {

class QtTextRenderer final : public TextRenderer {
 public:
  explicit QtTextRenderer(const QFont& font);

  void Draw(PixelBuffer& buffer, const TRect& clip, TPoint origin, std::string_view text, TColour colour) override;
  TPoint Extent(std::string_view text) const override;

 private:
  QFont font_;
  QFontMetrics metrics_;
};

}  // namespace galvo
