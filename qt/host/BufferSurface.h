#pragma once
// A drawing surface over a pixel buffer that tells its owner when the drawing
// is done, so the window shows it: a RasterSurface with a release hook.

#include <functional>

#include "platform/RasterSurface.h"

namespace galvo {

class BufferSurface final : public Surface {
 public:
  BufferSurface(PixelBuffer& buffer, TextRenderer& text, std::function<void()> released);
  ~BufferSurface() override;
  BufferSurface(const BufferSurface&) = delete;
  BufferSurface& operator=(const BufferSurface&) = delete;

  int Width() const override { return raster_.Width(); }
  int Height() const override { return raster_.Height(); }
  TPen SelectPen(const TPen& pen) override { return raster_.SelectPen(pen); }
  TBrush SelectBrush(const TBrush& brush) override { return raster_.SelectBrush(brush); }
  RasterOp SetRasterOp(RasterOp op) override { return raster_.SetRasterOp(op); }
  TColour SetBackgroundColour(TColour colour) override { return raster_.SetBackgroundColour(colour); }
  void SetBackgroundOpaque(bool opaque) override { raster_.SetBackgroundOpaque(opaque); }
  TColour SetTextColour(TColour colour) override { return raster_.SetTextColour(colour); }
  void SetClip(const TRect& clip) override { raster_.SetClip(clip); }
  void ClearClip() override { raster_.ClearClip(); }
  void MoveTo(int x, int y) override { raster_.MoveTo(x, y); }
  TPoint CurrentPosition() const override { return raster_.CurrentPosition(); }
  void LineTo(int x, int y) override { raster_.LineTo(x, y); }
  void Rectangle(const TRect& r) override { raster_.Rectangle(r); }
  void FillRect(const TRect& r, TColour colour) override { raster_.FillRect(r, colour); }
  void FrameRect(const TRect& r, TColour colour) override { raster_.FrameRect(r, colour); }
  void InvertRect(const TRect& r) override { raster_.InvertRect(r); }
  void DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) override {
    raster_.DrawTextInBox(box, text, align);
  }
  void TextOut(int x, int y, std::string_view text) override { raster_.TextOut(x, y, text); }
  TPoint TextExtent(std::string_view text) const override { return raster_.TextExtent(text); }

 private:
  RasterSurface raster_;
  std::function<void()> released_;
};

}  // namespace galvo
