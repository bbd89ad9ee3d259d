#pragma once
// A drawing surface with the operations the program draws with, following
// the classic GDI rules: a line excludes its end pixel; a rectangle
// (l, t, r, b) covers l..r-1 by t..b-1 with its outline inside, drawn by the
// current pen, and its interior filled by the current brush; dash and dot
// patterns have their own lengths and their gaps show the background colour
// when the background mode is opaque; inverting twice restores every pixel;
// opaque text fills its whole box.
// The screen, a dialog's preview area and the printed page are surfaces.

#include <string>
#include <string_view>

#include "core/Colour.h"
#include "platform/Geometry.h"

namespace galvo {

// The pen style codes stored in the settings (mark type).
enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, Null = 5 };

struct TPen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  TColour colour = colours::kBlack;
};

struct TBrush {
  bool hollow = false;  // true: rectangles are not filled
  TColour colour = colours::kWhite;
};

// Raster operation of pens: copy the pen colour, or invert the destination.
enum class RasterOp { Copy, Invert };

enum class TextAlign { Left, Right };

class Surface {
 public:
  virtual ~Surface() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Selecting returns the previous object, as GDI does.
  virtual TPen SelectPen(const TPen& pen) = 0;
  virtual TBrush SelectBrush(const TBrush& brush) = 0;
  virtual RasterOp SetRasterOp(RasterOp op) = 0;
  // The colour behind text and in the gaps of styled lines.
  virtual TColour SetBackgroundColour(TColour colour) = 0;
  virtual void SetBackgroundOpaque(bool opaque) = 0;
  virtual TColour SetTextColour(TColour colour) = 0;

  // Clipping to a rectangle (left/top inclusive, right/bottom exclusive), or
  // back to the whole surface.
  virtual void SetClip(const TRect& clip) = 0;
  virtual void ClearClip() = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual TPoint CurrentPosition() const = 0;
  // From the current position to (x, y), the end pixel excluded; (x, y)
  // becomes the current position.
  virtual void LineTo(int x, int y) = 0;
  virtual void Rectangle(const TRect& r) = 0;
  virtual void FillRect(const TRect& r, TColour colour) = 0;
  // A one-pixel frame in the colour (a black status frame).
  virtual void FrameRect(const TRect& r, TColour colour) = 0;
  virtual void InvertRect(const TRect& r) = 0;

  // Text in a box: top-aligned, left or right aligned, opaque (the whole box
  // is filled with the background colour first), clipped to the box.
  virtual void DrawTextInBox(const TRect& box, std::string_view text, TextAlign align) = 0;
  // Text with its top-left corner at (x, y), in the current text colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // Width and height of a text in the surface's current font.
  virtual TPoint TextExtent(std::string_view text) const = 0;
};

}  // namespace galvo
