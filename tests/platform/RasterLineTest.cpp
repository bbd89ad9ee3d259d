// Lines: which pixels a pen lights, its patterns, the clip and inversion.

#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "RasterTestSupport.h"

namespace galvo::test {
namespace {

PixelSet DrawLine(Canvas& canvas, TPoint from, TPoint to) {
  canvas.surface.MoveTo(from.x, from.y);
  canvas.surface.LineTo(to.x, to.y);
  return canvas.PixelsOf(kBlackPixel);
}

struct LineCase {
  const char* name;
  TPoint from, to;
  PixelSet expected;
};

TEST(RasterLine, EndPixelIsLeftOutInEveryDirection) {
  const std::vector<LineCase> cases = {
      {"right", {2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {"left", {6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {"down", {4, 1}, {4, 4}, {{4, 1}, {4, 2}, {4, 3}}},
      {"up", {4, 4}, {4, 1}, {{4, 4}, {4, 3}, {4, 2}}},
      {"diagonal down right", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
      {"diagonal up left", {4, 4}, {1, 1}, {{4, 4}, {3, 3}, {2, 2}}},
      {"diagonal up right", {1, 4}, {4, 1}, {{1, 4}, {2, 3}, {3, 2}}},
      {"single step", {9, 9}, {10, 9}, {{9, 9}}},
      {"no length", {9, 9}, {9, 9}, {}},
      // Half-way between two rows the upper pixel is lit, in both directions.
      {"tie going down", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {"tie going up", {4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
      // Half-way between two columns the left pixel is lit.
      {"steep tie", {0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
  };
  for (const LineCase& c : cases) {
    Canvas canvas(16, 16);
    EXPECT_EQ(DrawLine(canvas, c.from, c.to), c.expected) << c.name;
    EXPECT_EQ(canvas.surface.CurrentPosition(), c.to) << c.name;
  }
}

TEST(RasterLine, EveryDirectionMatchesTheNearestPixelRule) {
  // Lines from the centre to every point of a square ring, both ways.
  const TPoint centre{20, 20};
  std::vector<TPoint> ring;
  for (int k = -13; k <= 13; ++k) {
    ring.push_back({centre.x + k, centre.y - 13});
    ring.push_back({centre.x + k, centre.y + 13});
    ring.push_back({centre.x - 13, centre.y + k});
    ring.push_back({centre.x + 13, centre.y + k});
  }
  for (const TPoint& p : ring) {
    for (const auto& [a, b] : {std::pair{centre, p}, std::pair{p, centre}}) {
      Canvas canvas(40, 40);
      EXPECT_EQ(DrawLine(canvas, a, b), ReferenceLine(a.x, a.y, b.x, b.y, {0, 0, 40, 40}))
          << "(" << a.x << "," << a.y << ") to (" << b.x << "," << b.y << ")";
    }
  }
}

TEST(RasterLine, ClipKeepsExactlyThePixelsOfTheWholeLineInside) {
  const TRect clip{10, 8, 50, 40};
  const std::vector<std::pair<TPoint, TPoint>> lines = {
      {{0, 0}, {63, 47}},
      {{63, 2}, {-5, 30}},
      {{30, -20}, {33, 90}},
      {{-100, 44}, {200, 3}},
      {{12, 12}, {12, 12}},
      {{49, 39}, {50, 40}},
      {{100, 100}, {32767, 5}},
      {{20, 20}, {32767, 5}},
      {{20, 20}, {-32767, 32767}},
      {{-32767, 30}, {32767, 31}},
      {{INT_MIN, 9}, {INT_MAX, 39}},
      {{15, INT_MAX}, {16, INT_MIN}},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}},
      {{30, 20}, {1000000000, 20}},
      {{30, 20}, {1000000000, 1000000000 - 3}},
  };
  for (const auto& [a, b] : lines) {
    Canvas canvas;
    canvas.surface.SetClip(clip);
    EXPECT_EQ(DrawLine(canvas, a, b), ReferenceLine(a.x, a.y, b.x, b.y, clip))
        << "(" << a.x << "," << a.y << ") to (" << b.x << "," << b.y << ")";
  }
}

TEST(RasterLine, ClipIsLimitedToTheBufferAndCanBeCleared) {
  Canvas canvas(20, 10);
  canvas.surface.SetClip({-50, -50, 5, 500});
  DrawLine(canvas, {-100, 4}, {100, 4});
  EXPECT_EQ(canvas.PixelsOf(kBlackPixel), ReferenceLine(-100, 4, 100, 4, {0, 0, 5, 10}));
  canvas.surface.ClearClip();
  DrawLine(canvas, {-100, 6}, {100, 6});
  EXPECT_EQ(canvas.PixelsOf(kBlackPixel).size(), 5u + 20u);
}

TEST(RasterLine, SurfaceFollowsItsBufferWhenTheBufferShrinks) {
  Canvas canvas(40, 40);
  canvas.surface.SetClip({0, 0, 40, 40});
  canvas.buffer.Resize(10, 5);
  DrawLine(canvas, {0, 4}, {40, 4});
  DrawLine(canvas, {3, 0}, {3, 40});
  EXPECT_EQ(canvas.PixelsOf(kBlackPixel).size(), 10u + 4u);
}

struct PatternCase {
  const char* name;
  PenStyle style;
  int on, period;
};

TEST(RasterLine, StyledPensHaveTheirLengthsAndGapsShowTheBackground) {
  const std::vector<PatternCase> cases = {{"dot", PenStyle::Dot, 1, 2}, {"dash", PenStyle::Dash, 18, 24}};
  constexpr std::uint32_t kRedPixel = 0xFFFF0000u;
  for (const PatternCase& c : cases) {
    for (bool opaque : {true, false}) {
      Canvas canvas(64, 4);
      canvas.surface.SelectPen({c.style, 1, colours::kBlack});
      canvas.surface.SetBackgroundColour(colours::kRed);
      canvas.surface.SetBackgroundOpaque(opaque);
      canvas.surface.MoveTo(0, 1);
      canvas.surface.LineTo(60, 1);
      for (int x = 0; x < 64; ++x) {
        const bool on = x < 60 && x % c.period < c.on;
        const bool gap = x < 60 && !on;
        const std::uint32_t expected = on ? kBlackPixel : (gap && opaque ? kRedPixel : kWhitePixel);
        EXPECT_EQ(canvas.buffer.at(x, 1), expected) << c.name << (opaque ? " opaque" : " transparent") << " x=" << x;
      }
    }
  }
}

TEST(RasterLine, PatternRunsOnAlongAPolylineAndRestartsAtMoveTo) {
  Canvas canvas(40, 40);
  canvas.surface.SelectPen({PenStyle::Dash, 1, colours::kBlack});
  canvas.surface.SetBackgroundOpaque(false);
  canvas.surface.MoveTo(0, 0);
  canvas.surface.LineTo(10, 0);   // steps 0..9 of the pattern
  canvas.surface.LineTo(10, 30);  // steps 10..39: on through 17, off 18..23, on from 24
  for (int y = 0; y < 30; ++y) {
    const int step = 10 + y;
    EXPECT_EQ(canvas.buffer.at(10, y) == kBlackPixel, step % 24 < 18) << "y=" << y;
  }
  canvas.surface.MoveTo(20, 0);
  canvas.surface.LineTo(20, 30);  // a fresh pattern
  for (int y = 0; y < 30; ++y) EXPECT_EQ(canvas.buffer.at(20, y) == kBlackPixel, y % 24 < 18) << "y=" << y;
}

TEST(RasterLine, ClippingNeverShiftsThePattern) {
  const TRect clip{5, 5, 40, 40};
  const std::vector<std::pair<TPoint, TPoint>> lines = {{{-7, 10}, {60, 10}},
                                                        {{-3, -40}, {30, 60}},
                                                        {{100, 39}, {-100000, 20}}};
  for (PenStyle style : {PenStyle::Dot, PenStyle::Dash}) {
    const int on = style == PenStyle::Dot ? 1 : 18, period = style == PenStyle::Dot ? 2 : 24;
    for (const auto& [a, b] : lines) {
      Canvas canvas(48, 48);
      canvas.surface.SelectPen({style, 1, colours::kBlack});
      canvas.surface.SetBackgroundColour(colours::kRed);
      canvas.surface.SetClip(clip);
      DrawLine(canvas, a, b);
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
          const auto step = clip.Contains(x, y) ? LineStepAt(a.x, a.y, b.x, b.y, x, y) : std::nullopt;
          const std::uint32_t expected =
              !step ? kWhitePixel : (*step % period < on ? kBlackPixel : colours::kRed.Argb());
          ASSERT_EQ(canvas.buffer.at(x, y), expected) << "x=" << x << " y=" << y;
        }
    }
  }
}

TEST(RasterLine, NullPenDrawsNothingButMoves) {
  Canvas canvas;
  canvas.surface.SelectPen({PenStyle::Null, 1, colours::kBlack});
  canvas.surface.MoveTo(1, 1);
  canvas.surface.LineTo(30, 20);
  EXPECT_TRUE(canvas.PixelsNot(kWhitePixel).empty());
  EXPECT_EQ(canvas.surface.CurrentPosition(), (TPoint{30, 20}));
}

// A scene of many colours, so that inversion is seen on every channel.
void PaintScene(PixelBuffer& buffer) {
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x)
      buffer.set(x, y, 0xFF000000u | static_cast<std::uint32_t>((x * 2654435761u + y * 40503u) & 0xFFFFFFu));
}

void DrawCross(RasterSurface& surface, int cx, int cy) {
  surface.MoveTo(cx - 10, cy);
  surface.LineTo(cx + 10, cy);
  surface.MoveTo(cx, cy + 10);
  surface.LineTo(cx, cy - 10);
}

TEST(RasterLine, InvertedCrossDrawnTwiceRestoresEveryPixel) {
  for (const TPoint centre : {TPoint{30, 24}, TPoint{3, 2}, TPoint{60, 45}}) {
    Canvas canvas;
    PaintScene(canvas.buffer);
    const PixelBuffer before = canvas.buffer;
    canvas.surface.SelectPen({PenStyle::Solid, 1, colours::kRed});  // the colour plays no part
    canvas.surface.SetRasterOp(RasterOp::Invert);
    canvas.surface.SetClip({1, 1, 62, 46});
    DrawCross(canvas.surface, centre.x, centre.y);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool onBar = (y == centre.y && x >= centre.x - 10 && x < centre.x + 10) ||
                           (x == centre.x && y > centre.y - 10 && y <= centre.y + 10);
        const bool inverted = onBar && !(x == centre.x && y == centre.y) && x >= 1 && x < 62 && y >= 1 && y < 46;
        ASSERT_EQ(canvas.buffer.at(x, y), inverted ? before.at(x, y) ^ 0x00FFFFFFu : before.at(x, y))
            << "x=" << x << " y=" << y;
      }
    DrawCross(canvas.surface, centre.x, centre.y);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(canvas.buffer.at(x, y), before.at(x, y)) << "x=" << x << " y=" << y;
  }
}

TEST(RasterLine, InvertingStyledPenInvertsGapsOnlyWhenOpaque) {
  for (bool opaque : {true, false}) {
    Canvas canvas(20, 3);
    canvas.surface.SelectPen({PenStyle::Dot, 1, colours::kBlack});
    canvas.surface.SetBackgroundOpaque(opaque);
    canvas.surface.SetRasterOp(RasterOp::Invert);
    canvas.surface.MoveTo(0, 1);
    canvas.surface.LineTo(20, 1);
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(canvas.buffer.at(x, 1), (opaque || x % 2 == 0) ? kBlackPixel : kWhitePixel) << x;
  }
}

TEST(RasterLine, WidePenPaintsARunAcrossTheLine) {
  Canvas canvas(30, 30);
  canvas.surface.SelectPen({PenStyle::Dot, 3, colours::kBlack});  // wide pens are solid
  canvas.surface.MoveTo(5, 10);
  canvas.surface.LineTo(15, 10);
  canvas.surface.MoveTo(20, 0);
  canvas.surface.LineTo(20, 5);
  PixelSet expected;
  for (int x = 5; x < 15; ++x)
    for (int y = 9; y <= 11; ++y) expected.insert({x, y});
  for (int y = 0; y < 5; ++y)
    for (int x = 19; x <= 21; ++x) expected.insert({x, y});
  EXPECT_EQ(canvas.PixelsOf(kBlackPixel), expected);
}

}  // namespace
}  // namespace galvo::test
