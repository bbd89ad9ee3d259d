#pragma once
// A drawing surface on a Qt painter, for the printed page (printer pixels).
// The page follows the program's own drawing rules: every line lights the
// pixels the program's rasteriser lights (end pixel excluded, the pen
// patterns placed the same), and those pixels go to the painter as filled
// device-pixel squares, merged into runs. So a PDF at the page's resolution
// shows exactly the pixels the headless page does, and stays vector data
// for any other resolution. Text goes through Qt's font engine. Inversion
// has no meaning on paper and draws nothing there.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

namespace galvo {

class QtPainterSurface final : public Surface {
 public:
  // Draws through `painter` (not owned; active while the surface is used) on
  // a device of `width` by `height` pixels, texts in `font` until another is
  // selected.
  QtPainterSurface(QPainter& painter, int width, int height, const QFont& font);
  ~QtPainterSurface() override;
  QtPainterSurface(const QtPainterSurface&) = delete;
  QtPainterSurface& operator=(const QtPainterSurface&) = delete;

  void SelectFont(const QFont& font);
  // Hands the line pixels gathered so far to the painter; due before the
  // painter ends a page.
  void Flush();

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
  TRect Clip() const;
  void Stroke(TPoint from, TPoint to, std::int64_t& phase);
  // One lit pixel (or, for a wide pen, a span across the line) of a line.
  void Plot(std::int64_t x, std::int64_t y, bool xMajor, int spanBefore, int spanAfter, TColour colour);
  void CloseRun();
  void Fill(const TRect& r, TColour colour);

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
  bool hasClip_ = false;
  TRect clip_{};
  TPoint position_{};
  std::int64_t patternPhase_ = 0;

  // The run being gathered: pixels of one colour next to each other along
  // a line's major axis.
  bool runOpen_ = false;
  bool runXMajor_ = true;
  QRect run_;
  TColour runColour_{};
  // Closed runs of one colour, waiting for one painter call.
  std::vector<QRect> pending_;
  TColour pendingColour_{};
};

}  // namespace galvo
