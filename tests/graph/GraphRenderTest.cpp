#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/DataPoint.h"
#include "data/MeasurementRecord.h"
#include "graph/GraphView.h"
#include "platform/PixelBuffer.h"
#include "platform/RasterSurface.h"
#include "units/AxisScale.h"

namespace galvo {
namespace {

constexpr TColour kMark = TColour::Rgb(200, 0, 0);
constexpr TColour kBackground = TColour::Rgb(0, 0, 120);
constexpr TColour kLine = TColour::Rgb(0, 160, 0);
constexpr TColour kOld = TColour::Rgb(77, 77, 77);  // what the buffer held before

// A font of solid blocks: every character is a cell 6 pixels wide, a blank
// draws nothing, any other character fills 5 x 10 pixels of its cell. Keeps
// what it was asked to draw.
class BlockFont final : public TextRenderer {
 public:
  struct Call {
    TRect clip;
    TPoint origin;
    std::string text;
  };
  static constexpr int kCell = 6;

  void Draw(PixelBuffer& buffer, const TRect& clip, TPoint origin, std::string_view text, TColour colour) override {
    calls.push_back({clip, origin, std::string(text)});
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ' ') continue;
      const int x0 = origin.x + static_cast<int>(i) * kCell;
      for (int y = origin.y; y < origin.y + 10; ++y)
        for (int x = x0; x < x0 + kCell - 1; ++x)
          if (clip.Contains(x, y)) buffer.set(x, y, colour.Argb());
    }
  }
  TPoint Extent(std::string_view text) const override { return {static_cast<int>(text.size()) * kCell, 12}; }

  std::vector<Call> calls;
};

TAxisScale Axis(Extended minimum, Extended maximum) {
  TAxisScale a;
  a.minimum = *Real48::FromValue(minimum);
  a.maximum = *Real48::FromValue(maximum);
  return a;
}

// A client area with the graph view, its axes and its settings.
struct GraphScene {
  GraphScene(int width, int height) : buffer(width, height, kOld.Argb()), surface(buffer, font) {
    view.Resize(width, height);
    style.markType = PenStyle::Solid;
    style.axisPartition = 10;
    style.line = kLine;
    style.mark = kMark;
    style.background = kBackground;
    record = TMeasurementRecord::Default();
  }
  TGraphInputs Inputs() const { return {time, potential, record, style, desktop}; }
  void Frame() { view.DrawGraphFrame(surface, Inputs()); }
  void Paint(const TDataPointList& points) { view.PaintGraph(surface, Inputs(), points, style.CurvePen()); }
  TColour At(int x, int y) const {
    const std::uint32_t p = buffer.at(x, y);
    return TColour::Rgb(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                        static_cast<std::uint8_t>(p));
  }
  // Offsets from the rectangle's left edge of the pixels in row y that have
  // the colour, inside the outline.
  std::vector<int> ColumnsOf(TColour colour, int y) const {
    std::vector<int> found;
    const TRect& r = view.GraphRect();
    for (int x = r.left + 1; x < r.right - 1; ++x)
      if (At(x, y) == colour) found.push_back(x - r.left);
    return found;
  }
  std::vector<int> RowsOf(TColour colour, int x) const {
    std::vector<int> found;
    const TRect& r = view.GraphRect();
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      if (At(x, y) == colour) found.push_back(y - r.top);
    return found;
  }
  const TRect& Rect() const { return view.GraphRect(); }

  PixelBuffer buffer;
  BlockFont font;
  RasterSurface surface;
  TGraphView view;
  TAxisScale time = Axis(0, 100);
  TAxisScale potential = Axis(0.5L, 1.5L);
  TMeasurementRecord record;
  TGraphStyle style;
  TDesktopColours desktop;
};

// Client 990 x 600: the rectangle is 900 pixels wide and 505 high.
constexpr int kWidth = 990;
constexpr int kHeight = 600;

TEST(GraphFrame, OutlineInteriorAndToolBarStrip) {
  GraphScene scene(1400, kHeight);
  scene.style.markType = PenStyle::Null;
  scene.Frame();
  const TRect& r = scene.Rect();
  EXPECT_EQ(scene.At(r.left, r.top + 7), colours::kBlack);
  EXPECT_EQ(scene.At(r.right - 1, r.top + 7), colours::kBlack);
  EXPECT_EQ(scene.At(r.left + 7, r.bottom - 1), colours::kBlack);
  EXPECT_EQ(scene.At(r.right, r.top + 7), kOld);  // right and bottom exclusive
  EXPECT_EQ(scene.At(r.left + 7, r.bottom + 22), kOld);
  EXPECT_EQ(scene.At(r.left + 1, r.top + 1), kBackground);
  EXPECT_EQ(scene.At(r.right - 2, r.bottom - 2), kBackground);

  // The tool-bar row right of the buttons, up to column 1300.
  EXPECT_EQ(scene.At(480, 22), colours::kBlack);
  EXPECT_EQ(scene.At(1299, 46), colours::kBlack);
  EXPECT_EQ(scene.At(481, 23), colours::kButtonFace);
  EXPECT_EQ(scene.At(1298, 45), colours::kButtonFace);
  EXPECT_EQ(scene.At(1300, 30), kOld);
  EXPECT_EQ(scene.At(479, 30), kOld);
  EXPECT_EQ(scene.At(700, 47), kOld);
}

// The strip and the label boxes take the desktop's colours, whatever the
// classic scheme has.
TEST(GraphFrame, StripAndLabelBoxesHaveTheDesktopsColours) {
  GraphScene scene(1400, kHeight);
  scene.desktop = {TColour::Rgb(239, 235, 231), TColour::Rgb(250, 250, 240)};
  scene.Frame();
  const TRect& r = scene.Rect();
  EXPECT_EQ(scene.At(481, 23), TColour::Rgb(239, 235, 231));
  EXPECT_EQ(scene.At(1298, 45), TColour::Rgb(239, 235, 231));
  EXPECT_EQ(scene.At(480, 22), colours::kBlack);
  EXPECT_EQ(scene.At(r.left + 10, r.bottom + 15), TColour::Rgb(250, 250, 240));
  EXPECT_EQ(scene.At(0, r.top - 10), TColour::Rgb(250, 250, 240));
}

TEST(GraphFrame, TimeGridFromTheLeftEdge) {
  // 0 .. 100 s on 900 pixels, partition 10: 9 pixels per second, zero on the
  // left edge, so no vertical zero line and nine grid lines 90 pixels apart.
  GraphScene scene(kWidth, kHeight);
  scene.Frame();
  EXPECT_EQ(scene.view.XScale().Value(), 9.0L);
  const std::vector<int> expected = {90, 180, 270, 360, 450, 540, 630, 720, 810};
  EXPECT_EQ(scene.ColumnsOf(kMark, scene.Rect().top + 25), expected);
  // Each line runs from the top edge (over the outline) to just above the bottom.
  const TRect& r = scene.Rect();
  EXPECT_EQ(scene.At(r.left + 90, r.top), kMark);
  EXPECT_EQ(scene.At(r.left + 90, r.bottom - 1), kMark);
  EXPECT_EQ(scene.At(r.left + 90, r.bottom), kOld);
  EXPECT_EQ(scene.At(r.left, r.top + 25), colours::kBlack);
}

TEST(GraphFrame, PotentialGridFromTheTopEdgeDownwardOnly) {
  // 0.5 .. 1.5 V: zero lies below the rectangle; steps of 50.5 pixels round
  // their halves to the even neighbour.
  GraphScene scene(kWidth, kHeight);
  scene.Frame();
  const std::vector<int> expected = {50, 101, 152, 202, 252, 303, 354, 404, 454};
  EXPECT_EQ(scene.RowsOf(kMark, scene.Rect().left + 45), expected);
}

TEST(GraphFrame, ZeroLinesInsideAndTheGridRunningOutwardFromThem) {
  GraphScene scene(kWidth, kHeight);
  scene.time = Axis(-50, 50);
  scene.potential = Axis(-1, 1);
  scene.style.markType = PenStyle::Dot;
  scene.Frame();
  const TRect& r = scene.Rect();
  // 505 / 2 = 252.5 rounds to 252: y0 = bottom - 252.
  const int x0 = r.left + 450;
  const int y0 = r.bottom - 252;
  ASSERT_EQ(scene.view.X(0), x0);
  ASSERT_EQ(scene.view.Y(0), y0);
  for (int y = r.top; y < r.bottom; ++y) ASSERT_EQ(scene.At(x0, y), kMark) << y;
  // The zero line is solid; only the vertical grid crossing it may break it.
  for (int x = r.left; x < r.right; ++x)
    if ((x - r.left) % 90 != 0) {
      ASSERT_EQ(scene.At(x, y0), kMark) << x;
    }

  // Grid rows y0 +- R(k * 50.5), from y0 = top + 253: a dotted row shows
  // both the mark colour and the background in its gaps.
  const std::set<int> gridRows = {1, 51, 101, 152, 203, 303, 354, 405, 455};
  std::set<int> dotted;
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    const std::vector<int> marks = scene.ColumnsOf(kMark, y);
    const std::vector<int> gaps = scene.ColumnsOf(kBackground, y);
    if (y == y0) continue;
    // Columns away from the vertical lines tell the rows apart.
    if (marks.size() > 20) {
      dotted.insert(y - r.top);
      EXPECT_GT(gaps.size(), 100u) << y;
    }
  }
  EXPECT_EQ(dotted, gridRows);

  // Grid columns outward from x0 in both directions, 90 pixels apart.
  std::set<int> columns;
  for (int x = r.left + 1; x < r.right - 1; ++x)
    if (x != x0 && scene.RowsOf(kMark, x).size() > 40) columns.insert(x - r.left);
  EXPECT_EQ(columns, (std::set<int>{90, 180, 270, 360, 540, 630, 720, 810}));
}

TEST(GraphFrame, NoMarkLinesLeaveOnlyTheSolidZeroLines) {
  GraphScene scene(kWidth, kHeight);
  scene.time = Axis(-50, 50);
  scene.potential = Axis(-1, 1);
  scene.style.markType = PenStyle::Null;
  scene.Frame();
  const TRect& r = scene.Rect();
  const int x0 = r.left + 450;
  const int y0 = r.bottom - 252;
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    for (int x = r.left + 1; x < r.right - 1; ++x)
      ASSERT_EQ(scene.At(x, y), (x == x0 || y == y0) ? kMark : kBackground) << x << "," << y;
}

TEST(GraphFrame, GridLoopsEndForAnyPartition) {
  struct Case {
    int partition;
    bool interiorFull;  // every interior pixel is a grid pixel
  };
  // A partition finer than a pixel fills the rectangle; one that cannot
  // divide the axes (only from a damaged settings block) draws no grid.
  const Case cases[] = {{65535, true}, {1 << 30, true}, {0, false}, {-3, false}};
  for (const Case& c : cases) {
    GraphScene scene(kWidth, kHeight);
    scene.style.axisPartition = c.partition;
    scene.Frame();
    const TRect& r = scene.Rect();
    EXPECT_EQ(scene.At(r.left + 33, r.top + 33), c.interiorFull ? kMark : kBackground) << c.partition;
    EXPECT_EQ(scene.At(r.right - 2, r.bottom - 2), c.interiorFull ? kMark : kBackground) << c.partition;
  }
  // Partition 1: one step reaches the far edge at once.
  GraphScene one(kWidth, kHeight);
  one.style.axisPartition = 1;
  one.Frame();
  EXPECT_TRUE(one.ColumnsOf(kMark, one.Rect().top + 25).empty());
}

TEST(GraphFrame, LabelsWithTheirBlanksInOpaqueBoxes) {
  GraphScene scene(kWidth, kHeight);
  scene.record.timeMin.Set("0");
  scene.record.timeMax.Set("100 s");
  scene.record.potentialMin.Set("0.5");
  scene.record.potentialMax.Set("1.5 V");
  scene.Frame();
  const TRect& r = scene.Rect();
  ASSERT_EQ(scene.font.calls.size(), 4u);
  const auto& c = scene.font.calls;
  EXPECT_EQ(c[0].text, "0" + std::string(14, ' '));
  EXPECT_EQ(c[0].clip, (TRect{r.left, r.bottom, r.left + 60, r.bottom + 20}));
  EXPECT_EQ(c[1].text, std::string(13, ' ') + "100 s");
  EXPECT_EQ(c[1].clip, (TRect{r.right - 60, r.bottom, r.right, r.bottom + 20}));
  EXPECT_EQ(c[2].text, std::string(13, ' ') + "0.5");
  EXPECT_EQ(c[2].clip, (TRect{0, r.bottom - 10, 68, r.bottom + 10}));
  EXPECT_EQ(c[3].text, std::string(13, ' ') + "1.5 V");
  EXPECT_EQ(c[3].clip, (TRect{0, r.top - 10, 68, r.top + 10}));

  // Left-aligned: the text starts at the box's left edge; right-aligned: it
  // ends at the box's right edge. The rest of each box is the window colour.
  EXPECT_EQ(scene.At(r.left, r.bottom + 1), colours::kBlack);
  EXPECT_EQ(scene.At(r.left + 10, r.bottom + 15), colours::kWindow);
  EXPECT_EQ(scene.At(r.right - 2, r.bottom + 1), colours::kBlack);
  EXPECT_EQ(scene.At(r.right - 1, r.bottom + 1), colours::kWindow);  // the last cell's spacing
  EXPECT_EQ(scene.At(r.right - 60, r.bottom + 15), colours::kWindow);
  EXPECT_EQ(scene.At(66, r.top - 9), colours::kBlack);
  EXPECT_EQ(scene.At(0, r.top - 10), colours::kWindow);
  EXPECT_EQ(scene.At(0, r.bottom + 9), colours::kWindow);
  EXPECT_EQ(scene.At(68, r.top - 9), kOld);
}

TEST(GraphFrame, LongLabelsAreCutAtTheBoxEdge) {
  GraphScene scene(kWidth, kHeight);
  const std::string longText(20, '8');
  scene.record.timeMin.Set(longText);
  scene.record.timeMax.Set(longText);
  scene.record.potentialMin.Set(longText);
  scene.record.potentialMax.Set(longText);
  scene.Frame();
  const TRect& r = scene.Rect();
  for (int y = r.bottom; y < r.bottom + 20; ++y) {
    EXPECT_EQ(scene.At(r.left + 60, y), kOld) << y;   // beyond the time min box
    EXPECT_EQ(scene.At(r.right - 61, y), kOld) << y;  // before the time max box
    EXPECT_EQ(scene.At(r.right, y), kOld) << y;
  }
  EXPECT_EQ(scene.At(r.left + 58, r.bottom + 1), colours::kBlack);  // the tenth glyph fits, the rest not
  EXPECT_EQ(scene.At(r.right - 60, r.bottom + 1), colours::kBlack);
  for (int y = r.top - 10; y < r.top + 10; ++y) {
    EXPECT_EQ(scene.At(68, y), kOld) << y;
    EXPECT_EQ(scene.At(69, y), kOld) << y;
  }
  EXPECT_EQ(scene.At(0, r.top + 9), colours::kWindow);
  EXPECT_EQ(scene.At(r.left, r.top - 11), kOld);
}

TEST(GraphFrame, RestoresWhatItChangedOnTheSurface) {
  GraphScene scene(kWidth, kHeight);
  const TPen pen{PenStyle::Dash, 1, TColour::Rgb(1, 2, 3)};
  const TBrush brush{true, TColour::Rgb(4, 5, 6)};
  const TColour background = TColour::Rgb(7, 8, 9);
  scene.surface.SelectPen(pen);
  scene.surface.SelectBrush(brush);
  scene.surface.SetRasterOp(RasterOp::Invert);
  scene.surface.SetBackgroundColour(background);
  scene.Frame();
  const TPen afterPen = scene.surface.SelectPen(TPen{});
  EXPECT_EQ(afterPen.style, pen.style);
  EXPECT_EQ(afterPen.colour, pen.colour);
  const TBrush afterBrush = scene.surface.SelectBrush(TBrush{});
  EXPECT_EQ(afterBrush.hollow, brush.hollow);
  EXPECT_EQ(afterBrush.colour, brush.colour);
  EXPECT_EQ(scene.surface.SetRasterOp(RasterOp::Copy), RasterOp::Invert);
  EXPECT_EQ(scene.surface.SetBackgroundColour(colours::kWhite), background);
  // Drawn in copy mode despite the inverting raster operation it was given.
  EXPECT_EQ(scene.At(scene.Rect().left + 1, scene.Rect().top + 1), kBackground);
}

TEST(GraphFrame, ScaleFactorsFollowTheFrameNotTheResize) {
  GraphScene scene(kWidth, kHeight);
  scene.Frame();
  const Real48 before = scene.view.YScale();
  scene.view.Resize(kWidth, kHeight + 100);
  EXPECT_EQ(scene.view.YScale(), before);
  scene.Frame();
  EXPECT_EQ(scene.view.YScale().Value(), 605.0L);
}

TDataPointList Points(std::initializer_list<std::pair<Extended, Extended>> values) {
  TDataPointList list;
  for (const auto& [t, u] : values) list.Append({*Real48::FromValue(t), *Real48::FromValue(u)});
  return list;
}

TEST(GraphCurve, FirstPointAfterAPaintIsAMove) {
  GraphScene scene(kWidth, kHeight);
  scene.style.markType = PenStyle::Null;
  scene.Paint(Points({{10, 1.0L}, {20, 1.0L}}));
  EXPECT_FALSE(scene.view.PenUp());
  // The pen now stands at the end of the old curve; a new paint must not
  // join its first point to it.
  const TDataPointList fresh = Points({{50, 0.7L}, {60, 0.7L}});
  scene.Paint(fresh);
  const TRect& r = scene.Rect();
  const int yOld = scene.view.Y(1.0L);
  const int yNew = scene.view.Y(0.7L);
  EXPECT_TRUE(scene.ColumnsOf(kLine, yOld).empty());
  std::vector<int> expected;
  for (int x = scene.view.X(50); x < scene.view.X(60); ++x) expected.push_back(x - r.left);
  EXPECT_EQ(scene.ColumnsOf(kLine, yNew), expected);
  for (int y = r.top + 1; y < r.bottom - 1; ++y)
    if (y != yNew) {
      ASSERT_TRUE(scene.ColumnsOf(kLine, y).empty()) << y;
    }

  // A run starts the same way: pen up, then the first sample only moves.
  scene.view.SetPenUp();
  TCurveDrawing curve(scene.surface, r, scene.style.CurvePen());
  scene.view.PlotPoint(90, 1.2L, scene.surface);
  EXPECT_FALSE(scene.view.PenUp());
  EXPECT_TRUE(scene.ColumnsOf(kLine, scene.view.Y(1.2L)).empty());
  scene.view.PlotPoint(95, 1.2L, scene.surface);
  EXPECT_EQ(scene.ColumnsOf(kLine, scene.view.Y(1.2L)).size(), 45u);
}

TEST(GraphCurve, ClippedToTheGraphRectangle) {
  GraphScene scene(kWidth, kHeight);
  scene.style.markType = PenStyle::Null;
  // A point at 1e6 s lies at x = 32767; far above the axis at y = -32767.
  scene.Paint(Points({{50, 1.0L}, {1e6L, 1.0L}, {1e6L, 1e9L}, {50, 1e9L}, {50, 1.0L}}));
  const TRect& r = scene.Rect();
  const int y = scene.view.Y(1.0L);
  const int x = scene.view.X(50);
  EXPECT_EQ(scene.view.X(1e6L), kPixelLimit);
  EXPECT_EQ(scene.view.Y(1e9L), -kPixelLimit);
  EXPECT_EQ(scene.At(r.right - 1, y), kLine);  // over the outline, inside the clip
  for (int cx = r.right; cx < kWidth; ++cx) ASSERT_EQ(scene.At(cx, y), kOld) << cx;
  EXPECT_EQ(scene.At(x, r.top), kLine);
  for (int cy = 0; cy < r.top; ++cy) ASSERT_NE(scene.At(x, cy), kLine) << cy;
  // The frame outside the rectangle is untouched by the curve.
  for (int cy = r.top - 10; cy < r.top + 10; ++cy) ASSERT_NE(scene.At(66, cy), kLine);
  // After the paint the surface is no longer clipped.
  scene.surface.SelectPen(TPen{PenStyle::Solid, 1, kLine});
  scene.surface.MoveTo(r.right + 2, 5);
  scene.surface.LineTo(r.right + 2, 8);
  EXPECT_EQ(scene.At(r.right + 2, 6), kLine);
}

}  // namespace
}  // namespace galvo
