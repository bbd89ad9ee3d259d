#pragma once
// The program's own rasteriser: a Surface drawing into a PixelBuffer exactly
// by the GDI rules (see Surface.h). Text goes through a TextRenderer.
// Pen patterns, in pixels: dash 18 on / 6 off, dot 1 on / 1 off; a pattern
// starts "on" after each MoveTo and runs on along a polyline (see
// RasterSurface.cpp for why these lengths).

#include <cstdint>

#include "platform/PixelBuffer.h"
#include "platform/Surface.h"
#include "platform/TextRenderer.h"

namespace galvo {

class RasterSurface final : public Surface {
 public:
  // Draws on `buffer` (not owned; must outlive the surface). Initial state as
  // a fresh GDI context: black solid pen, white brush, copy, white opaque
  // background, black text, no clip, position (0, 0).
  RasterSurface(PixelBuffer& buffer, TextRenderer& text);

  int Width() const override;
  int Height() const override;
  TPen SelectPen(const TPen& pen) override;
  TBrush SelectBrush(const TBrush& brush) override;
  RasterOp SetRasterOp(RasterOp op) override;
  TColour SetBackgroundColour(TColour colour) override;
  void SetBackgroundOpaque(bool opaque) override;
  TColour SetTextColour(TColour colour) override;
  void SetClip(const TRect& clip) override;
  void ClearClip() override;
  void MoveTo(int x, int y) override;
  TPoint CurrentPosition() const override;
  void LineTo(int x, int y) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r, TColour colour) override;
  void FrameRect(const TRect& r, TColour colour) override;
  void InvertRect(const TRect& r) override;
  void DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) override;
  void TextOut(int x, int y, std::string_view text) override;
  TPoint TextExtent(std::string_view text) const override;

 private:
  TRect EffectiveClip() const;
  TRect Visible(const TRect& r) const;
  void Fill(const TRect& visible, std::uint32_t argb, bool invert);
  void StrokeSegment(TPoint from, TPoint to, std::int64_t& phase);

  PixelBuffer& buffer_;
  TextRenderer& text_;
  TPen pen_{};
  TBrush brush_{};
  RasterOp op_ = RasterOp::Copy;
  TColour background_ = colours::kWhite;
  bool opaque_ = true;
  TColour textColour_ = colours::kBlack;
  bool hasClip_ = false;  // false: the whole buffer, whatever its size now
  TRect clip_{};
  // The current position, x in the low half and y in the high half: the
  // next LineTo reads back whole what this one wrote whole (a read that
  // spans two narrower writes still on their way to the cache has to wait
  // for both).
  std::uint64_t position_ = 0;
  std::int64_t patternPhase_ = 0;  // pixels of the pattern used since the last MoveTo
};

}  // namespace galvo
