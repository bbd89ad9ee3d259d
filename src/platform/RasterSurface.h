#pragma once
// The program's own rasteriser: a Surface drawing into a PixelBuffer exactly
// by the GDI rules (see Surface.h). Text goes through a TextRenderer.
// Pen patterns (in pixels, starting "on" at the first pixel of each line):
// dash 18 on / 6 off, dot 1 on / 1 off... see RasterSurface.cpp.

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
  void Plot(int x, int y, std::uint32_t argb, bool on);
  TRect Visible(const TRect& r) const;

  PixelBuffer& buffer_;
  TextRenderer& text_;
  TPen pen_{};
  TBrush brush_{};
  RasterOp op_ = RasterOp::Copy;
  TColour background_ = colours::kWhite;
  bool opaque_ = true;
  TColour textColour_ = colours::kBlack;
  TRect clip_{};
  TPoint position_{};
  int patternPhase_ = 0;
};

}  // namespace galvo
