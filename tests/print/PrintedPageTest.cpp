// The printed page on the headless printer at 300 pixels per inch: the
// frame, header lines, ticks and zero lines, the curve and its clip, the
// Selection range, an empty list and degenerate axes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "print/PrintFont.h"
#include "print/PrintedPage.h"
#include "support/PrintScene.h"

namespace galvo::testing {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr TColour kBlue = TColour::Rgb(0, 0, 255);
constexpr TColour kRed = TColour::Rgb(200, 0, 0);

// The default frame at 300 pixels per inch, worked out by hand:
// kx = ky = 300 / 2.54; W = 1890, H = 2835; graph half from y 1535.
constexpr TRect kFrame{236, 118, 2126, 2953};
constexpr int kMid = 1535;
constexpr int kTick = 11;  // W div 160 and H div 240

Real48 R48(Extended v) { return *Real48::FromValue(v); }

TEST(PageFrame, FromTheLayoutAndThePrinterResolution) {
  struct Case {
    Extended width, height, left, top;
    int ppi;
    TRect rect;
    FrameProblem problem;
  };
  const Case cases[] = {
      {16, 24, 2, 1, 300, kFrame, FrameProblem::None},
      {16, 24, 2, 1, 600, {472, 236, 4252, 5906}, FrameProblem::None},
      {16, 24, 2, 1, 100, {79, 39, 709, 984}, FrameProblem::None},
      {16, 24, -1, 0, 300, {-118, 0, 1772, 2835}, FrameProblem::None},  // 1 cm left of the printable area
      {275, 24, 2, 1, 300, {236, 118, 32717, 2953}, FrameProblem::None},
      {276, 24, 2, 1, 300, {}, FrameProblem::OutOfRange},  // right side at 32835
      {16, 24, 1e6L, 1, 300, {}, FrameProblem::OutOfRange},
      {16, 24, -1e30L, 1, 300, {}, FrameProblem::OutOfRange},  // never wraps into a picture elsewhere
      {0, 24, 2, 1, 300, {}, FrameProblem::Empty},             // a damaged configuration
      {16, -24, 2, 1, 300, {}, FrameProblem::Empty},
      {16, 24, 2, 1, 0, {}, FrameProblem::Empty},
  };
  for (const Case& c : cases) {
    TPrintLayout layout = TSettingsRecord::Default().printLayout;
    layout.frameWidth = R48(c.width);
    layout.frameHeight = R48(c.height);
    layout.leftMargin = R48(c.left);
    layout.topMargin = R48(c.top);
    const TPageFrame frame = PageFrame(layout, c.ppi, c.ppi);
    EXPECT_EQ(frame.problem, c.problem) << static_cast<double>(c.width) << " at " << c.ppi;
    if (c.problem == FrameProblem::None) {
      EXPECT_EQ(frame.rect, c.rect) << static_cast<double>(c.width) << " at " << c.ppi;
    }
  }
}

// The printer font's height: R(Py * 0.01 * height), halves to even, within
// the 16 bits a LOGFONT holds; the rest of the font as the settings have it.
TEST(PrinterFont, HeightScaledToThePrinter) {
  struct Case {
    int ppi;
    std::int16_t height;
    int expected;
  };
  const Case cases[] = {{300, 12, 36}, {300, -16, -48}, {100, 12, 12}, {150, 1, 2},
                        {150, 3, 4},   {150, -3, -4},   {600, 0, 0},   {30000, 200, 32767}};
  TLogFont font = TSettingsRecord::Default().printLayout.printFont;
  font.weight.Set(700);
  font.italic = 1;
  for (const Case& c : cases) {
    font.height.Set(c.height);
    const TFontChoice printer = PrinterFont(font, kRed, c.ppi);
    EXPECT_EQ(printer.height, c.expected) << c.ppi << " " << c.height;
    EXPECT_EQ(printer.faceName, "Times New Roman");
    EXPECT_EQ(printer.weight, 700);
    EXPECT_TRUE(printer.italic);
    EXPECT_EQ(printer.colour, kRed);
  }
}

TEST(HeaderLine, TheFifteenLines) {
  TPrintScene scene;
  const char* description[10] = {"12.03.2024", "14:05:09", "Ferrocyanide", "J. Doe", "line 4",
                                 "",           "line 6",   "line 7",       "line 8", "line 9"};
  for (int k = 0; k < 10; ++k) scene.record.description[static_cast<std::size_t>(k)].Set(description[k]);
  const std::vector<std::string> expected = {
      "File:",
      "Date:      12.03.2024",
      "Time:      14:05:09",
      "Name:      Ferrocyanide",
      "Operator:  J. Doe",
      "line 4",
      "",
      "line 6",
      "line 7",
      "line 8",
      "line 9",
      "Current:   1 uA",
      "Period:    10.0 ms",
      "X Axis:    0 .. 100 s",
      "Y Axis:    -1 .. 1 V",
  };
  for (int i = 0; i < kHeaderLines; ++i)
    EXPECT_EQ(HeaderLine(i, scene.Content()), expected[static_cast<std::size_t>(i)]) << i;

  scene.untitled = false;
  scene.fileTitle = "RUN1.GVT";
  scene.record.period = R48(0.0005L);
  scene.record.current.Set("-20 nA");
  EXPECT_EQ(HeaderLine(0, scene.Content()), "File:      RUN1.GVT");
  EXPECT_EQ(HeaderLine(11, scene.Content()), "Current:   -20 nA");
  EXPECT_EQ(HeaderLine(12, scene.Content()), "Period:    0.5 ms");
  scene.record.period = R48(0.03125L);  // 31.25 ms exactly: the half goes away from zero
  EXPECT_EQ(HeaderLine(12, scene.Content()), "Period:    31.3 ms");
  EXPECT_EQ(HeaderLine(15, scene.Content()), "");
}

bool Dark(const PixelBuffer& p, int x, int y) { return p.at(x, y) != kWhite; }

// The time ticks and the potential ticks of one page, at the places worked
// out by hand, and the zero lines where an axis crosses zero.
TEST(DrawPageFrame, TicksAndZeroLines) {
  struct Case {
    const char* tMin;
    const char* tMax;
    const char* uMin;
    const char* uMax;
    std::vector<int> xTicks;  // k = 1 to 10
    std::vector<int> yTicks;
    std::optional<int> x0;  // vertical zero line
    std::optional<int> y0;  // horizontal zero line
  };
  const Case cases[] = {
      // No time zero line: the ticks count from the right edge, the last on the left edge.
      {"0",
       "100 s",
       "-1",
       "1 V",
       {1937, 1748, 1559, 1370, 1181, 992, 803, 614, 425, 236},
       {2952, 2810, 2669, 2527, 2385, 2244, 2102, 1960, 1818, 1676},
       std::nullopt,
       2244},
      {"-50",
       "50 s",
       "0",
       "1 V",
       {2126, 1937, 1748, 1559, 1370, 1181, 992, 803, 614, 425},
       {2811, 2669, 2528, 2386, 2244, 2103, 1961, 1819, 1677, 1535},
       1181,
       std::nullopt},
  };
  for (const Case& c : cases) {
    TPrintScene scene;
    scene.SetAxes(c.tMin, c.tMax, c.uMin, c.uMax);
    const THeadlessPrint print = PrintOnHeadless(scene, A4Printer(300));
    ASSERT_TRUE(print.outcome.ok());
    const PixelBuffer& p = print.Page();
    const std::string label = std::string(c.tMin) + " .. " + c.tMax + ", " + c.uMin + " .. " + c.uMax;

    for (int x : c.xTicks) {
      // A tick on the left edge or on the zero line runs on along that line.
      const bool onALine = x == kFrame.left || x == c.x0;
      for (int y = kMid; y < kMid + kTick; ++y)
        EXPECT_TRUE(Dark(p, x, y)) << label << " tick below the graph's top at " << x;
      EXPECT_TRUE(onALine || !Dark(p, x, kMid + kTick)) << label << " " << x;
      for (int y = kFrame.bottom; y > kFrame.bottom - kTick; --y)
        EXPECT_TRUE(Dark(p, x, y)) << label << " bottom tick at " << x;
      EXPECT_TRUE(onALine || !Dark(p, x, kFrame.bottom - kTick)) << label << " " << x;
      if (c.y0) {
        EXPECT_TRUE(Dark(p, x, *c.y0 - kTick) && Dark(p, x, *c.y0 + kTick - 1))
            << label << " on the zero line at " << x;
      }
      if (x > kFrame.left + 1 && x < kFrame.right - 1 && x != c.x0) {
        EXPECT_FALSE(Dark(p, x - 1, kMid + 3)) << label << " beside " << x;
        EXPECT_FALSE(Dark(p, x + 1, kMid + 3)) << label << " beside " << x;
      }
    }
    for (int y : c.yTicks) {
      for (int x = kFrame.left; x < kFrame.left + kTick; ++x)
        EXPECT_TRUE(Dark(p, x, y)) << label << " left tick at " << y;
      const bool onALine = y == c.y0 || y == kMid || y == kFrame.bottom - 1;
      EXPECT_TRUE(onALine || !Dark(p, kFrame.left + kTick, y)) << label << " " << y;
      for (int x = kFrame.right; x > kFrame.right - kTick; --x)
        EXPECT_TRUE(Dark(p, x, y)) << label << " right tick at " << y;
      if (c.x0) {
        EXPECT_TRUE(Dark(p, *c.x0 - kTick, y) && Dark(p, *c.x0 + kTick - 1, y))
            << label << " on the zero line at " << y;
      }
      if (!onALine) {
        EXPECT_FALSE(Dark(p, kFrame.left + 3, y - 1)) << label << " beside " << y;
        EXPECT_FALSE(Dark(p, kFrame.left + 3, y + 1)) << label << " beside " << y;
      }
    }
    // Zero lines across the graph half; none where the axis does not cross zero.
    const int probeX = 1100, probeY = 2000;
    if (c.y0) {
      for (int x : {kFrame.left + 1, probeX, kFrame.right - 1}) EXPECT_TRUE(Dark(p, x, *c.y0)) << label;
      EXPECT_FALSE(Dark(p, probeX, *c.y0 - 1) || Dark(p, probeX, *c.y0 + 1)) << label;
    } else {
      for (int y = kMid + 1; y < kFrame.bottom - 1; ++y)
        ASSERT_FALSE(Dark(p, probeX, y) && y != 2244 && y != 2103 && y != 1961 && y != 1819 && y != 2386 && y != 2528 &&
                     y != 2669 && y != 2811 && y != 1677)
            << label << " nothing across the column but the ticks' rows, at " << y;
    }
    if (c.x0) {
      for (int y : {kMid + 1, probeY, kFrame.bottom - 1}) EXPECT_TRUE(Dark(p, *c.x0, y)) << label;
      EXPECT_FALSE(Dark(p, *c.x0 - 1, probeY) || Dark(p, *c.x0 + 1, probeY)) << label;
    } else {
      EXPECT_FALSE(Dark(p, 1181, probeY)) << label << " no vertical zero line";
    }
  }
}

// The frame's outline and its two dividing lines, and nothing outside the
// frame but the ticks that start on its right and bottom edges.
TEST(DrawPageFrame, TheFrameAtTheDefaultLayout) {
  const THeadlessPrint print = PrintOnHeadless(TPrintScene{}, A4Printer(300));
  const PixelBuffer& p = print.Page();
  for (int x = kFrame.left; x < kFrame.right; ++x) {
    ASSERT_EQ(p.at(x, kFrame.top), kBlack) << x;
    ASSERT_EQ(p.at(x, kFrame.bottom - 1), kBlack) << x;
    ASSERT_EQ(p.at(x, kFrame.top + 236), kBlack) << x;  // the title band's edge, H div 12 below the top
    ASSERT_EQ(p.at(x, kMid), kBlack) << x;
    ASSERT_EQ(p.at(x, kFrame.top - 1), kWhite) << x;
  }
  for (int y = kFrame.top; y < kFrame.bottom; ++y) {
    ASSERT_EQ(p.at(kFrame.left, y), kBlack) << y;
    ASSERT_EQ(p.at(kFrame.right - 1, y), kBlack) << y;
    ASSERT_EQ(p.at(kFrame.left - 1, y), kWhite) << y;
  }
  EXPECT_EQ(p.at(kFrame.right, 1000), kWhite);
  EXPECT_EQ(p.at(1000, kFrame.bottom), kWhite);
  EXPECT_EQ(p.at(kFrame.left + 1, kFrame.top + 1), kWhite);
}

// Texts of the built-in font: 6 pixels a character, glyph rows from 1 to 7.
bool InkIn(const PixelBuffer& p, const TRect& box, std::uint32_t* colour = nullptr) {
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (p.at(x, y) != kWhite) {
        if (colour) *colour = p.at(x, y);
        return true;
      }
  return false;
}

// An empty point list still prints the frame, the ticks and the header: the
// title centred in its band and the lines at top + R(67.5 (i + 5)) from
// x = left + 63, in the print text colour.
TEST(DrawPageHeader, TitleAndHeaderLinesWithoutPoints) {
  TPrintScene scene;
  scene.layout.printTextColour = kRed;
  scene.record.description[4].Set("Stirred");
  const THeadlessPrint print = PrintOnHeadless(scene, A4Printer(300));
  ASSERT_TRUE(print.outcome.ok());
  const PixelBuffer& p = print.Page();
  EXPECT_EQ(print.record->calls,
            (std::vector<std::string>{"StartDoc Galvotrace", "SelectFont Times New Roman", "EndPage", "EndDoc"}));
  ASSERT_EQ(print.record->fonts.size(), 1u);
  EXPECT_EQ(print.record->fonts[0].height, 36) << "R(300 * 0.01 * 12)";
  EXPECT_EQ(print.record->fonts[0].colour, kRed);

  // "Galvotrace" is 60 x 10: x = 236 + (1890 - 60) div 2, y = 118 + (236 - 10) div 2.
  std::uint32_t ink = 0;
  EXPECT_TRUE(InkIn(p, {1151, 231, 1211, 241}, &ink));
  EXPECT_EQ(ink, kRed.Argb());
  EXPECT_FALSE(InkIn(p, {kFrame.left + 1, kFrame.top + 1, 1151, kFrame.top + 236}));
  EXPECT_FALSE(InkIn(p, {1211, kFrame.top + 1, kFrame.right - 1, kFrame.top + 236}));

  const int rows[kHeaderLines] = {456, 523, 591, 658, 726, 793, 861, 928, 996, 1063, 1131, 1198, 1266, 1333, 1401};
  for (int i = 0; i < kHeaderLines; ++i) {
    const std::string text = HeaderLine(i, scene.Content());
    const int width = static_cast<int>(text.size()) * 6;
    const bool inked = InkIn(p, {299, rows[i], 299 + width, rows[i] + 10}, &ink);
    EXPECT_EQ(inked, !text.empty()) << i << " " << text;
    if (inked) {
      EXPECT_EQ(ink, kRed.Argb()) << i;
    }
    EXPECT_FALSE(InkIn(p, {kFrame.left + 1, rows[i], 299, rows[i] + 10})) << i;
    EXPECT_FALSE(InkIn(p, {299 + width, rows[i], kFrame.right - 1, rows[i] + 10})) << i;
  }
  // Between the header and the graph half, and in the graph half, nothing.
  EXPECT_FALSE(InkIn(p, {kFrame.left + 1, 1411, kFrame.right - 1, kMid}));
  EXPECT_FALSE(InkIn(p, {kFrame.left + kTick, kMid + kTick, 1100, 2200}));
}

struct TCurveScene : TPrintScene {
  TCurveScene() {
    layout.printLineColour = kBlue;
    Add(50, 0);       // (1181, 2244)
    Add(60, 0.25L);   // (1370, 2067)
    Add(80, 2.0L);    // (1748, 827): above the graph half, in the header
    Add(1e6L, 0.5L);  // at x = 32767, off the page
    Add(100, -1);     // (2126, 2953): the corner, outside the clip
  }
};

// The curve in the print line colour, one polyline from the first point,
// cut at the graph half: nothing of it above its top edge or outside the
// frame, whatever the points.
TEST(PlotPageCurve, ThePolylineInTheGraphHalf) {
  const THeadlessPrint print = PrintOnHeadless(TCurveScene{}, A4Printer(300));
  const PixelBuffer& p = print.Page();
  const std::uint32_t blue = kBlue.Argb();
  EXPECT_EQ(p.at(1181, 2244), blue) << "the first segment starts at the first point";
  EXPECT_EQ(p.at(1370, 2067), blue);
  int below = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      if (p.at(x, y) != blue) continue;
      ASSERT_TRUE(x >= kFrame.left && x < kFrame.right && y > kMid - 1 && y < kFrame.bottom) << x << "," << y;
      ++below;
    }
  EXPECT_GT(below, 189 + 400) << "the segments up to the clip";
  EXPECT_EQ(p.at(kFrame.left, kFrame.bottom - 1), kBlack) << "the frame is not drawn over in the curve's colour";
}

// The Selection range prints the curve alone: no frame, lines, ticks, title
// or header, and no font is selected.
TEST(PlotPageCurve, SelectionPrintsOnlyTheCurve) {
  const THeadlessPrint print = PrintOnHeadless(TCurveScene{}, A4Printer(300), true);
  ASSERT_TRUE(print.outcome.ok());
  EXPECT_EQ(print.record->calls, (std::vector<std::string>{"StartDoc Galvotrace", "EndPage", "EndDoc"}));
  const PixelBuffer& p = print.Page();
  int curve = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      const std::uint32_t c = p.at(x, y);
      if (c == kWhite) continue;
      ASSERT_EQ(c, kBlue.Argb()) << x << "," << y;
      ASSERT_TRUE(x >= kFrame.left && x < kFrame.right && y >= kMid && y < kFrame.bottom) << x << "," << y;
      ++curve;
    }
  EXPECT_GT(curve, 500);
  EXPECT_EQ(p.at(1181, 2244), kBlue.Argb());
}

// An axis whose minimum equals its maximum has no scale: the page shows the
// frame, ticks and header, and the curve is left out (no division by zero,
// no coordinate from a NaN).
TEST(PlotPageCurve, AnAxisWithoutExtentLeavesTheCurveOut) {
  for (bool timeAxis : {true, false}) {
    TCurveScene scene;
    if (timeAxis)
      scene.time.maximum = scene.time.minimum;
    else
      scene.potential.minimum = scene.potential.maximum;
    const THeadlessPrint print = PrintOnHeadless(scene, A4Printer(300));
    ASSERT_TRUE(print.outcome.ok());
    const PixelBuffer& p = print.Page();
    EXPECT_EQ(p.at(kFrame.left, kFrame.top), kBlack);
    EXPECT_TRUE(InkIn(p, {299, 456, 329, 466})) << "the header";
    for (int y = kMid; y < kFrame.bottom; ++y)
      for (int x = kFrame.left; x < kFrame.right; ++x) ASSERT_NE(p.at(x, y), kBlue.Argb()) << x << "," << y;
  }
}

TEST(PrintPage, AFrameThatCannotBePrintedStartsNoDocument) {
  TPrintScene scene;
  scene.layout.leftMargin = R48(1e6L);
  const THeadlessPrint print = PrintOnHeadless(scene, A4Printer(300));
  EXPECT_EQ(print.outcome.failure, TPrintOutcome::Failure::FrameOutOfRange);
  EXPECT_TRUE(print.record->calls.empty());
  EXPECT_TRUE(print.record->abandoned);
  EXPECT_EQ(PrintFailureMessage(print.outcome),
            "Cannot print: the frame and its margins of Page setup reach beyond the printer's coordinates (at most "
            "277 cm from the page's corner at 300 pixels per inch). Make them smaller in Page setup.");
}

}  // namespace
}  // namespace galvo::testing
