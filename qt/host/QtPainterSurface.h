#pragma once
// A drawing surface on a Qt painter, for the printed page (printer pixels).
// Paper does not need the screen's exact pixel rules; the geometry follows
// them where it costs nothing (a rectangle covers left..right-1, its outline
// inside). Inversion has no meaning on paper and draws nothing there.

#include <QFont>
#include <QPainter>

#include "platform/Surface.h"

namespace galvo {

class QtPainterSurface final : public Surface {
 public:
  // Draws through `painter` (not owned; active while the surface is used) on
  // a device of `width` by `height` pixels, texts in `font` until another is
  // selected.
  QtPainterSurface(QPainter& painter, int width, int height, const QFont& font);

  void SelectFont(const QFont& font);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  TPen SelectPen(const TPen& pen) override;
  TBrush SelectBrush(const TBrush& brush) override;
  RasterOp SetRasterOp(RasterOp op) override;
  TColour SetBackgroundColour(TColour colour) override;
  void SetBackgroundOpaque(bool opaque) override;
  TColour SetTextColour(TColour colour) override;
  void SetClip(const TRect& clip) override;
  void ClearClip() override;
  void MoveTo(int x, int y) override;
  TPoint CurrentPosition() const override { return position_; }
  void LineTo(int x, int y) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r, TColour colour) override;
  void FrameRect(const TRect& r, TColour colour) override;
  void InvertRect(const TRect& r) override;
  void DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) override;
  void TextOut(int x, int y, std::string_view text) override;
  TPoint TextExtent(std::string_view text) const override;

 private:
  QPen LinePen() const;

  QPainter& painter_;
  int width_;
  int height_;
  QFont font_;
  TPen pen_{};
  TBrush brush_{};
  RasterOp op_ = RasterOp::Copy;
  TColour background_ = colours::kWhite;
  bool opaque_ = true;
  TColour textColour_ = colours::kBlack;
  TPoint position_{};
};

}  // namespace galvo
