#pragma once
// A drawing surface over a pixel buffer that tells its owner when the drawing
// is done, so the window shows it: a RasterSurface with a release hook. Given
// a damage record, it adds to it what every operation changed, so that the
// owner shows only that part again.

#include <functional>
#include <memory>
#include <optional>

#include "platform/DamageSurface.h"
#include "platform/RasterSurface.h"

namespace galvo {

class BufferSurface final : public Surface {
 public:
  BufferSurface(PixelBuffer& buffer, TextRenderer& text, std::function<void()> released);
  BufferSurface(PixelBuffer& buffer, TextRenderer& text, std::shared_ptr<TDamage> damage,
                std::function<void()> released);
  ~BufferSurface() override;
  BufferSurface(const BufferSurface&) = delete;
  BufferSurface& operator=(const BufferSurface&) = delete;

  int Width() const override { return raster_.Width(); }
  int Height() const override { return raster_.Height(); }
  TPen SelectPen(const TPen& pen) override { return to_->SelectPen(pen); }
  TBrush SelectBrush(const TBrush& brush) override { return to_->SelectBrush(brush); }
  RasterOp SetRasterOp(RasterOp op) override { return to_->SetRasterOp(op); }
  TColour SetBackgroundColour(TColour colour) override { return to_->SetBackgroundColour(colour); }
  void SetBackgroundOpaque(bool opaque) override { to_->SetBackgroundOpaque(opaque); }
  TColour SetTextColour(TColour colour) override { return to_->SetTextColour(colour); }
  void SetClip(const TRect& clip) override { to_->SetClip(clip); }
  void ClearClip() override { to_->ClearClip(); }
  void MoveTo(int x, int y) override { to_->MoveTo(x, y); }
  TPoint CurrentPosition() const override { return to_->CurrentPosition(); }
  void LineTo(int x, int y) override { to_->LineTo(x, y); }
  void Rectangle(const TRect& r) override { to_->Rectangle(r); }
  void FillRect(const TRect& r, TColour colour) override { to_->FillRect(r, colour); }
  void FrameRect(const TRect& r, TColour colour) override { to_->FrameRect(r, colour); }
  void InvertRect(const TRect& r) override { to_->InvertRect(r); }
  void DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) override {
    to_->DrawTextInBox(box, text, align);
  }
  void TextOut(int x, int y, std::string_view text) override { to_->TextOut(x, y, text); }
  TPoint TextExtent(std::string_view text) const override { return to_->TextExtent(text); }

 private:
  RasterSurface raster_;
  std::shared_ptr<TDamage> damage_;
  std::optional<DamageSurface> tracked_;
  Surface* to_ = &raster_;
  std::function<void()> released_;
};

}  // namespace galvo
