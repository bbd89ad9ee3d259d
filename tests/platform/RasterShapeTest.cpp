// Rectangles, fills, frames, inversion and the backing image's resizing.

#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "RasterTestSupport.h"

namespace galvo::test {
namespace {

// Draws shapes on a small Canvas through its RasterSurface and compares the pixels with
// expectations worked out by hand from half-open rectangles, whose right and bottom edges lie
// outside. Pen, brush, clip and raster op are state held by the surface, so a test sets them
// before the drawing call they are to affect. Pixels are compared as whole 32-bit values, alpha
// included. The resize test works on a PixelBuffer alone.
constexpr std::uint32_t kRedPixel = 0xFFFF0000u;

enum class Expect { Outside, Outline, Inside };

// Both areas are half-open. The outline is only the one-pixel ring along the border of its area,
// so it may enclose the interior; an area left as {} contains no pixel and the check falls back to
// white.
struct RectangleCase {
  const char* name;
  TRect rect;
  TPen pen;
  TBrush brush;
  TRect outline;   // covered by the outline (empty: no outline)
  TRect interior;  // filled by the brush (empty: no fill)
};

// With a pen, {2, 3, 10, 8} puts the ring on columns 2 to 9 and rows 3 to 7, and the brush gets
// columns 3 to 8 and rows 4 to 6.
TEST(RasterRectangle, OutlineInsideTheRightAndBottomEdgesAndBrushWithin) {
  const TPen black{PenStyle::Solid, 1, colours::kBlack};
  const TPen none{PenStyle::Null, 1, colours::kBlack};
  const TBrush red{false, colours::kRed};
  const TBrush hollow{true, colours::kRed};
  const std::vector<RectangleCase> cases = {
      {"pen and brush", {2, 3, 10, 8}, black, red, {2, 3, 10, 8}, {3, 4, 9, 7}},
      {"corners given backwards", {10, 8, 2, 3}, black, red, {2, 3, 10, 8}, {3, 4, 9, 7}},
      {"hollow brush", {2, 3, 10, 8}, black, hollow, {2, 3, 10, 8}, {}},
      // Without an outline the fill stops one pixel short on the right and bottom.
      {"null pen", {2, 3, 10, 8}, none, red, {}, {2, 3, 9, 7}},
      {"null pen, hollow", {2, 3, 10, 8}, none, hollow, {}, {}},
      {"one pixel wide", {4, 2, 5, 9}, black, red, {4, 2, 5, 9}, {}},
      {"one pixel high", {4, 2, 12, 3}, black, red, {4, 2, 12, 3}, {}},
      {"two by two", {4, 4, 6, 6}, black, red, {4, 4, 6, 6}, {}},
      {"empty", {4, 4, 4, 9}, black, red, {}, {}},
      {"wide pen draws a one-pixel outline",
       {2, 3, 10, 8},
       {PenStyle::Solid, 4, colours::kBlack},
       red,
       {2, 3, 10, 8},
       {3, 4, 9, 7}},
  };
  for (const RectangleCase& c : cases) {
    Canvas canvas(16, 12);
    canvas.surface.SelectPen(c.pen);
    canvas.surface.SelectBrush(c.brush);
    canvas.surface.Rectangle(c.rect);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        std::uint32_t expected = kWhitePixel;
        if (c.interior.Contains(x, y)) expected = kRedPixel;
        // A pixel is on the ring if it is in the area but not in the area shrunk by one on each
        // side. For {4, 2, 5, 9} the shrunk rectangle is {5, 3, 4, 8}, which contains nothing, so
        // the whole column is expected black.
        if (c.outline.Contains(x, y) &&
            !TRect{c.outline.left + 1, c.outline.top + 1, c.outline.right - 1, c.outline.bottom - 1}.Contains(x, y))
          expected = kBlackPixel;
        ASSERT_EQ(canvas.buffer.at(x, y), expected) << c.name << " x=" << x << " y=" << y;
      }
  }
}

TEST(RasterRectangle, HugeRectangleIsClippedAndItsOutlineStaysOutside) {
  Canvas canvas(40, 30);
  canvas.surface.SelectBrush({false, colours::kRed});
  canvas.surface.SetClip({5, 5, 35, 25});
  // The width exceeds the range of int. The edges lie at least thousands of pixels outside the
  // clip, so a black pixel would mean that clipping had pulled an edge inwards.
  canvas.surface.Rectangle({INT_MIN, -100000, INT_MAX, 32767});
  PixelSet expected;
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 35; ++x) expected.insert({x, y});
  EXPECT_EQ(canvas.PixelsOf(kRedPixel), expected);
  EXPECT_TRUE(canvas.PixelsOf(kBlackPixel).empty());
}

// The path has 14 pixels and the dot pattern runs on through the corners: (5,1) is step 4 and lit,
// (5,4) is step 7 and dark. Restarting the pattern on each side would light (5,4).
TEST(RasterRectangle, DottedOutlineRunsAroundTheCorners) {
  Canvas canvas(12, 12);
  canvas.surface.SelectPen({PenStyle::Dot, 1, colours::kBlack});
  canvas.surface.SelectBrush({true, colours::kWhite});
  canvas.surface.SetBackgroundOpaque(false);
  canvas.surface.Rectangle({1, 1, 6, 5});
  // The closed path from the top-left corner: (1,1) (2,1) ... every other pixel lit.
  const PixelSet expected = {{1, 1}, {3, 1}, {5, 1}, {5, 3}, {4, 4}, {2, 4}, {1, 3}};
  EXPECT_EQ(canvas.PixelsOf(kBlackPixel), expected);
}

TEST(RasterInvert, InvertingTwiceRestoresEveryPixel) {
  Canvas canvas(20, 20);
  // The sum differs for every pixel, so a misplaced one shows. It peaks at 249318, within 24 bits,
  // and leaves the alpha byte at FF.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) canvas.buffer.set(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 12345 + y * 777));
  const PixelBuffer before = canvas.buffer;

  canvas.surface.InvertRect({3, 4, 9, 7});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 9 && y >= 4 && y < 7;
      ASSERT_EQ(canvas.buffer.at(x, y), inside ? before.at(x, y) ^ 0x00FFFFFFu : before.at(x, y));
    }
  // Brings the picture back to the saved one, which the rectangle checks below take as their
  // starting point.
  canvas.surface.InvertRect({3, 4, 9, 7});

  // An inverting rectangle touches each outline and interior pixel once.
  canvas.surface.SetRasterOp(RasterOp::Invert);
  canvas.surface.SelectPen({PenStyle::Dash, 1, colours::kRed});
  canvas.surface.Rectangle({2, 2, 15, 11});
  // Restoring alone would also succeed if nothing were drawn, or if a pixel were inverted twice in
  // one call. So the corner where the closed path starts and ends, and one interior pixel, must
  // differ after a single drawing.
  EXPECT_NE(canvas.buffer.at(2, 2), before.at(2, 2));
  EXPECT_NE(canvas.buffer.at(8, 6), before.at(8, 6));
  canvas.surface.Rectangle({2, 2, 15, 11});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(canvas.buffer.at(x, y), before.at(x, y)) << "x=" << x << " y=" << y;
}

TEST(RasterFill, FillAndFrameIgnoreTheRasterOpAndTheClipBoundsThem) {
  Canvas canvas(20, 20);
  canvas.surface.SetRasterOp(RasterOp::Invert);
  canvas.surface.SetClip({0, 0, 10, 20});
  // Inverting white would give 0xFF000000, so a fill that obeyed the raster op would land in the
  // black set instead of the red one. The clip cuts the fill at column 10.
  canvas.surface.FillRect({2, 2, 15, 5}, colours::kRed);
  canvas.surface.FrameRect({2, 8, 6, 12}, colours::kBlack);
  PixelSet red, frame;
  for (int y = 2; y < 5; ++y)
    for (int x = 2; x < 10; ++x) red.insert({x, y});
  for (int y = 8; y < 12; ++y)
    for (int x = 2; x < 6; ++x)
      if (x == 2 || x == 5 || y == 8 || y == 11) frame.insert({x, y});
  EXPECT_EQ(canvas.PixelsOf(kRedPixel), red);
  EXPECT_EQ(canvas.PixelsOf(kBlackPixel), frame);
}

TEST(PixelBufferResize, KeepsTheTopLeftAndFillsTheRest) {
  PixelBuffer buffer(3, 2, 0xFF000001u);
  // Marks the old bottom-right corner, at offset 5 with three pixels to a row. Were the data kept
  // flat, offset 5 would become (1, 1) with four to a row, so finding the mark at (2, 1) shows
  // that rows are moved one by one.
  buffer.set(2, 1, 0xFF000002u);
  buffer.Resize(4, 3, 0xFF0000FFu);
  ASSERT_EQ(buffer.width(), 4);
  ASSERT_EQ(buffer.height(), 3);
  EXPECT_EQ(buffer.at(0, 0), 0xFF000001u);
  EXPECT_EQ(buffer.at(2, 1), 0xFF000002u);
  EXPECT_EQ(buffer.at(3, 0), 0xFF0000FFu);
  EXPECT_EQ(buffer.at(0, 2), 0xFF0000FFu);
  buffer.Resize(2, 1);
  EXPECT_EQ(buffer.at(1, 0), 0xFF000001u);
  // A negative width counts as zero.
  buffer.Resize(-5, 7);
  EXPECT_EQ(buffer.width(), 0);
}

}  // namespace
}  // namespace galvo::test
