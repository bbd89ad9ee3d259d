// Text in a box and at a point, with the headless host's built-in font.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RasterTestSupport.h"
#include "platform/headless/HeadlessFont.h"

namespace galvo::test {
namespace {

// Draws strings with the headless font, whose characters all take a cell of 6 by 10 pixels, and
// checks which pixels become ink, background or stay white. Boxed text is tested for filling and
// cutting, and right alignment by comparison with TextOut at a computed position. The last test
// reads the glyphs directly, without a surface.
constexpr std::uint32_t kYellowPixel = 0xFFFFFF00u;
constexpr TColour kYellow = TColour::Rgb(255, 255, 0);

TEST(RasterText, OpaqueTextFillsItsWholeBoxAndStaysInside) {
  const TRect box{10, 10, 40, 30};
  // "Hi" takes 12 of the box's 30 columns, the row of W takes 120 and must be cut, and the empty
  // string must still have its box painted.
  for (const std::string text : {"Hi", "WWWWWWWWWWWWWWWWWWWW", ""}) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Right}) {
      Canvas canvas;
      canvas.surface.SetBackgroundColour(kYellow);
      canvas.surface.DrawTextInBox(box, text, align);
      int ink = 0;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
          const std::uint32_t p = canvas.buffer.at(x, y);
          if (!box.Contains(x, y)) {
            ASSERT_EQ(p, kWhitePixel) << text << " x=" << x << " y=" << y;
          } else {
            // White is not accepted here, so a box pixel that was left unpainted fails, as does a
            // blended colour.
            ASSERT_TRUE(p == kYellowPixel || p == kBlackPixel) << text << " x=" << x << " y=" << y;
            ink += p == kBlackPixel;
          }
        }
      EXPECT_EQ(ink > 0, !text.empty()) << text;
    }
  }
}

TEST(RasterText, TransparentTextLeavesTheBoxAlone) {
  Canvas canvas;
  canvas.surface.SetBackgroundColour(kYellow);
  canvas.surface.SetBackgroundOpaque(false);
  canvas.surface.DrawTextInBox({10, 10, 40, 30}, "Hi", TextAlign::Left);
  // Yellow is the background colour, so any yellow pixel would mean the box or a character cell
  // had been filled.
  EXPECT_TRUE(canvas.PixelsOf(kYellowPixel).empty());
  EXPECT_FALSE(canvas.PixelsOf(kBlackPixel).empty());
}

// The right-aligned text is the left-aligned text moved so that it ends at
// the box's right edge; where it is wider than the box, its start is cut.
TEST(RasterText, RightAlignmentEndsAtTheRightEdge) {
  const TRect box{5, 4, 45, 20};
  for (const std::string text : {"12.5 s", "             100 s", "a much longer label than fits"}) {
    Canvas right, shifted;
    right.surface.DrawTextInBox(box, text, TextAlign::Right);
    const int width = static_cast<int>(text.size()) * kHeadlessCellWidth;
    // TextOut knows nothing of the box, so the clip does the cutting. The 29-character label is
    // 174 pixels wide and starts at 45 - 174 = -129; without the clip it would also mark columns 0
    // to 4.
    shifted.surface.SetClip(box);
    shifted.surface.TextOut(box.right - width, box.top, text);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(right.buffer.at(x, y), shifted.buffer.at(x, y)) << text << " x=" << x;
  }
}

TEST(RasterText, TextOutPaintsItsCellAndTheExtentIsSixByTen) {
  Canvas canvas;
  EXPECT_EQ(canvas.surface.TextExtent("abc"), (TPoint{18, 10}));
  // Empty text keeps the line height.
  EXPECT_EQ(canvas.surface.TextExtent(""), (TPoint{0, 10}));
  canvas.surface.SetBackgroundColour(kYellow);
  canvas.surface.SetTextColour(colours::kRed);
  canvas.surface.TextOut(3, 5, "ab");
  // Ink and background both count as painted, so two characters at (3, 5) must cover columns 3 to
  // 14 and rows 5 to 14 without a gap.
  const PixelSet painted = canvas.PixelsNot(kWhitePixel);
  PixelSet cell;
  for (int y = 5; y < 15; ++y)
    for (int x = 3; x < 15; ++x) cell.insert({x, y});
  EXPECT_EQ(painted, cell);
  EXPECT_FALSE(canvas.PixelsOf(0xFFFF0000u).empty());
}

TEST(HeadlessFont, EveryPrintableCharacterHasItsOwnVisibleGlyph) {
  std::set<std::array<std::uint8_t, kHeadlessGlyphWidth>> seen;
  // Starts after the space, which is the one ASCII character checked below to be blank.
  for (int c = 0x21; c <= 0x7E; ++c) {
    const auto glyph = HeadlessGlyph(static_cast<unsigned char>(c));
    bool ink = false;
    for (std::uint8_t column : glyph) ink = ink || column != 0;
    EXPECT_TRUE(ink) << static_cast<char>(c);
    // The insertion reports false when an equal set of column bytes is already there, which
    // catches two characters sharing one glyph.
    EXPECT_TRUE(seen.insert(glyph).second) << "same glyph as another: " << static_cast<char>(c);
  }
  const auto space = HeadlessGlyph(' ');
  for (std::uint8_t column : space) EXPECT_EQ(column, 0);
  EXPECT_NE(HeadlessGlyph(0xB5), space);  // non-ASCII still leaves a mark
}

}  // namespace
}  // namespace galvo::test
