// Point marks, read-out, correction and the slope fit on the headless main
// window. The window is 990 x 700: the graph runs from (70, 70) to
// (970, 675) and shows 0 ... 100 s, -1 ... 1 V; X(t) = 70 + 9 t.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/CrossMarker.h"
#include "platform/RasterSurface.h"
#include "support/AppFixture.h"
#include "support/MouseScript.h"
#include "support/PixelCompare.h"
#include "units/AxisValueText.h"

namespace galvo::testing {
namespace {

constexpr std::uint32_t kInvert = 0x00FFFFFFu;

Real48 R(Extended v) { return *Real48::FromValue(v); }

class PointMarksTest : public AppTest {
 protected:
  void SetUp() override { StartApp(990, 700); }

  // 1001 points every 0.1 s crossing zero several times, so old and new
  // segments cross the zero line and the dotted grid.
  void LoadCurve(Extended start = 0, Extended step = 0.1L) {
    PointsOf(window()).Clear();
    for (int i = 0; i <= 1000; ++i) {
      const Extended t = start + i * step;
      PointsOf(window()).Append({R(t), R(0.8L * std::sin(t / 3))});
    }
    window().RepaintNow();
  }
  void SlopeAnalysisOn() {
    host->SendCommand(404);
    ASSERT_TRUE(host->IsChecked(404));
  }
  std::string Field(int id) { return host->ChildText(id); }
  const TGraphView& graph() { return StateOf(window()).graph; }
  TPoint PointPixel(std::size_t k) {
    const TDataPoint& p = PointsOf(window())[k];
    return {graph().X(p.time.Value()), graph().Y(p.potential.Value())};
  }
  // The picture on screen, and the one a full redraw gives now with the
  // crosses drawn on it (the redraw forgets the marks).
  int DifferingFromRedrawn() {
    const PixelBuffer shown = host->Pixels();
    return DifferingPixels(shown, RedrawnWithCrosses());
  }
  PixelBuffer RedrawnWithCrosses() {
    const TMarkState marks = StateOf(window()).marks;
    const std::string fields[] = {Field(903), Field(904), Field(905)};
    window().RepaintNow();
    PixelBuffer picture = host->Pixels();
    HeadlessTextRenderer text;
    RasterSurface surface(picture, text);
    if (marks.firstMarkPresent) InvertCross(surface, graph().GraphRect(), marks.firstMark);
    if (marks.secondMarkPresent) InvertCross(surface, graph().GraphRect(), marks.secondMark);
    return picture;
  }
};

// Presses on the rectangle's edges or outside it, and presses with no
// points, change nothing at all.
TEST_F(PointMarksTest, PressesOnTheEdgesOrOutsideAreIgnored) {
  host->SetChildText(906, "kept");
  const PixelBuffer empty = host->Pixels();
  EXPECT_TRUE(LeftPress(*host, 500, 300));
  EXPECT_EQ(DifferingPixels(host->Pixels(), empty), 0) << "no points";
  LoadCurve();
  const PixelBuffer before = host->Pixels();
  const TPoint presses[] = {{70, 300}, {970, 300}, {500, 70}, {500, 675}, {40, 300}, {500, 690}, {980, 20}};
  for (const TPoint& p : presses) {
    LeftPress(*host, p.x, p.y);
    LeftPress(*host, p.x, p.y, true, true);
  }
  EXPECT_EQ(DifferingPixels(host->Pixels(), before), 0);
  EXPECT_FALSE(StateOf(window()).marks.firstMarkPresent);
  EXPECT_EQ(Field(903), "");
  EXPECT_EQ(Field(906), "kept");
}

// A plain press marks the point nearest in time with a cross of inverted
// pixels and reads it out; field 906 is emptied.
TEST_F(PointMarksTest, PlainPressMarksAndReadsOutThePoint) {
  LoadCurve();
  host->SetChildText(906, "old");
  const PixelBuffer before = host->Pixels();
  LeftPress(*host, 160, 300);  // 10 s: index 100
  const TPoint cross = PointPixel(100);
  EXPECT_EQ(StateOf(window()).marks.firstMark, cross);
  EXPECT_EQ(StateOf(window()).marks.firstIndex, 100);
  EXPECT_EQ(Field(903), "10.0 s");
  EXPECT_EQ(Field(904), "-0.152 V");  // 0.8 sin(10 / 3)
  EXPECT_EQ(Field(905), "100");
  EXPECT_EQ(Field(906), "");
  int crossPixels = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) {
      const bool onArm = (y == cross.y && x >= cross.x - 10 && x < cross.x + 10) ||
                         (x == cross.x && y > cross.y - 10 && y <= cross.y + 10);
      const bool inverted = onArm && !(x == cross.x && y == cross.y);
      crossPixels += inverted;
      ASSERT_EQ(host->Pixels().at(x, y), inverted ? before.at(x, y) ^ kInvert : before.at(x, y)) << x << "," << y;
    }
  EXPECT_EQ(crossPixels, 38);

  // The next press erases the cross where it was: the picture is the
  // first one with only the new cross.
  LeftPress(*host, 700, 300);
  EXPECT_EQ(DifferingFromRedrawn(), 0);
}

// Drawing a cross twice restores every pixel, on the edges of the graph
// too, where it is clipped to the rectangle.
TEST_F(PointMarksTest, CrossDrawnTwiceRestoresEveryPixel) {
  LoadCurve();
  const PixelBuffer before = host->Pixels();
  const TRect& r = graph().GraphRect();
  for (const TPoint& at : {TPoint{300, 300}, TPoint{72, 72}, TPoint{969, 674}, TPoint{-1, -1}, TPoint{60, 300}}) {
    auto surface = host->ClientSurface();
    InvertCross(*surface, r, at);
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x)
        if (!r.Contains(x, y)) {
          ASSERT_EQ(host->Pixels().at(x, y), before.at(x, y)) << "outside the graph";
        }
    InvertCross(*surface, r, at);
    EXPECT_EQ(DifferingPixels(host->Pixels(), before), 0) << at.x << "," << at.y;
  }
}

struct DispatchCase {
  const char* name;
  bool slopeAnalysis;
  bool markFirst;  // a plain press at 10 s comes first
  bool shift;
  bool control;
  const char* expect;  // "first mark", "correction", "second mark"
};
void PrintTo(const DispatchCase& c, std::ostream* out) { *out << c.name; }

const DispatchCase kDispatch[] = {
    {"plain", false, false, false, false, "first mark"},
    {"Ctrl, option off", false, true, false, true, "first mark"},
    {"Ctrl, option on, no mark yet", true, false, false, true, "first mark"},
    {"Ctrl, option on, after a mark", true, true, false, true, "second mark"},
    {"Shift before any mark", false, false, true, false, "first mark"},
    {"Shift after a mark", false, true, true, false, "correction"},
    {"Ctrl and Shift, option off", false, true, true, true, "correction"},
    {"Ctrl and Shift, option on", true, true, true, true, "second mark"},
};

class PointMarksDispatchTest : public PointMarksTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(PointMarksDispatchTest, LeftPressGoesWhereItsKeysSay) {
  const DispatchCase& c = GetParam();
  LoadCurve();
  if (c.slopeAnalysis) SlopeAnalysisOn();
  if (c.markFirst) LeftPress(*host, 160, 300);
  const Real48 before = PointsOf(window())[100].potential;
  LeftPress(*host, 520, 200, c.shift, c.control);  // 50 s: index 500
  const std::string expect = c.expect;
  const TMarkState& marks = StateOf(window()).marks;
  EXPECT_EQ(marks.firstIndex, expect == "first mark" ? 500 : 100);
  EXPECT_EQ(marks.secondMarkPresent, expect == "second mark");
  EXPECT_EQ(PointsOf(window())[100].potential == before, expect != "correction");
  EXPECT_EQ(FilesOf(window()).modified, expect == "correction");
  EXPECT_EQ(Field(905), expect == "correction" ? "100" : "500");
}

INSTANTIATE_TEST_SUITE_P(Cases, PointMarksDispatchTest, ::testing::ValuesIn(kDispatch),
                         [](const ::testing::TestParamInfo<DispatchCase>& p) {
                           std::string name;
                           for (const char* ch = p.param.name; *ch; ++ch)
                             name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                           return name;
                         });

struct CorrectionCase {
  const char* name;
  int pressX;  // the plain press that marks the point
  std::size_t index;
  std::vector<int> rows;  // the rows of the Shift presses, one after the other
};
void PrintTo(const CorrectionCase& c, std::ostream* out) { *out << c.name; }

// The curve starts at 0.2 s, a point every 0.0996 s, so the first and the
// last point lie strictly inside the graph's columns.
const CorrectionCase kCorrections[] = {
    {"the first point", 71, 0, {120}},
    {"the last point", 969, 1000, {640}},
    {"a point in the middle, across the zero line", 520, 500, {100}},
    {"twice in a row", 520, 500, {100, 600}},
    {"a steep jump and back", 340, 299, {671, 71}},
};

class CorrectionTest : public PointMarksTest, public ::testing::WithParamInterface<CorrectionCase> {};

// The corrected potential is U(y) as a 6-byte real, the read-out shows it,
// the points are unsaved, and the picture is exactly what a full redraw of
// the corrected curve gives with the cross on it: no grid dot, zero line or
// outline pixel under the old segments is left painted over. A second
// correction erases the cross at the row of the first.
TEST_P(CorrectionTest, PointMovesToTheRowAndThePictureStaysWhole) {
  const CorrectionCase& c = GetParam();
  LoadCurve(0.2L, 0.0996L);
  FilesOf(window()).modified = false;
  LeftPress(*host, c.pressX, 300);
  ASSERT_EQ(StateOf(window()).marks.firstIndex, static_cast<int>(c.index));
  const std::string time = Field(903);
  for (int row : c.rows) {
    const int paints = host->PaintCount();
    LeftPress(*host, 500, row, true, false);
    EXPECT_EQ(host->PaintCount(), paints) << "the correction draws only what changed";
    const Real48 corrected = Real48::FromValueSaturating(graph().U(row));
    EXPECT_EQ(PointsOf(window())[c.index].potential, corrected);
    EXPECT_EQ(StateOf(window()).marks.firstMark, (TPoint{PointPixel(c.index).x, row}));
    EXPECT_EQ(Field(903), time);
    EXPECT_EQ(Field(904), AxisValueText(corrected.Value(), CurrentOf(window()).potentialScale));
    EXPECT_EQ(Field(905), std::to_string(c.index));
  }
  EXPECT_TRUE(FilesOf(window()).modified);
  EXPECT_EQ(DifferingFromRedrawn(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectionTest, ::testing::ValuesIn(kCorrections),
                         [](const ::testing::TestParamInfo<CorrectionCase>& p) {
                           std::string name;
                           for (const char* ch = p.param.name; *ch; ++ch)
                             name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                           return name;
                         });

// A corrected curve is unsaved data: New asks before throwing it away.
TEST_F(PointMarksTest, CorrectedCurveIsNotThrownAwayUnasked) {
  LoadCurve();
  FilesOf(window()).modified = false;
  LeftPress(*host, 520, 300);
  LeftPress(*host, 520, 100, true, false);
  host->AnswerNextMessageBox(2);  // Cancel
  host->SendCommand(101);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text, "Data not saved. Save the file?");
  EXPECT_EQ(PointsOf(window()).size(), 1001u);
}

// The second mark: the read-out shows the second point, field 906 the fit
// from the first mark; a further Ctrl press refits from the same first mark,
// a plain press starts again and empties the field.
TEST_F(PointMarksTest, SecondMarkFitsTheStretchBetweenTheCrosses) {
  PointsOf(window()).Clear();
  for (int i = 0; i <= 1000; ++i) PointsOf(window()).Append({R(i * 0.1L), R(0.001L * i * 0.1L + 0.2L)});
  window().RepaintNow();
  SlopeAnalysisOn();
  LeftPress(*host, 160, 300);               // 10 s
  LeftPress(*host, 340, 300, false, true);  // 30 s
  EXPECT_EQ(Field(903), "30.0 s");
  EXPECT_EQ(Field(904), "0.230 V");
  EXPECT_EQ(Field(905), "300");
  EXPECT_EQ(Field(906), "1.00 mV/s   220.0 mV   20.00 s");
  EXPECT_EQ(DifferingFromRedrawn(), 0) << "both crosses on the picture";
  StateOf(window()).marks = {};  // the repaint above forgot them; mark again
  LeftPress(*host, 160, 300);
  LeftPress(*host, 340, 300, false, true);
  LeftPress(*host, 70 + 9 * 5, 300, false, true);  // 5 s, left of the first mark
  EXPECT_EQ(Field(906), "1.00 mV/s   207.5 mV   7.50 s");
  EXPECT_EQ(DifferingFromRedrawn(), 0) << "the old second cross is gone";
  LeftPress(*host, 160, 300);
  LeftPress(*host, 340, 300, false, true);
  LeftPress(*host, 700, 300);
  EXPECT_EQ(Field(906), "");
  EXPECT_FALSE(StateOf(window()).marks.secondMarkPresent);
}

// A correction with two marks moves the first point: field 904 shows its new
// potential, fields 903 and 905 keep the second point, 906 keeps its text.
TEST_F(PointMarksTest, ACorrectionWithTwoMarksKeepsTheReadOutAndTheSlope) {
  PointsOf(window()).Clear();
  for (int i = 0; i <= 1000; ++i) PointsOf(window()).Append({R(i * 0.1L), R(0.001L * i * 0.1L + 0.2L)});
  window().RepaintNow();
  SlopeAnalysisOn();
  LeftPress(*host, 160, 300);               // 10 s
  LeftPress(*host, 340, 300, false, true);  // 30 s
  ASSERT_EQ(Field(906), "1.00 mV/s   220.0 mV   20.00 s");
  for (const int row : {250, 420}) {
    LeftPress(*host, 600, row, true);
    const Real48 corrected = Real48::FromValueSaturating(graph().U(row));
    EXPECT_EQ(PointsOf(window())[100].potential, corrected) << row;
    EXPECT_EQ(Field(903), "30.0 s") << row;
    EXPECT_EQ(Field(904), AxisValueText(corrected.Value(), CurrentOf(window()).potentialScale)) << row;
    EXPECT_EQ(Field(905), "300") << row;
    EXPECT_EQ(Field(906), "1.00 mV/s   220.0 mV   20.00 s") << row;
    EXPECT_TRUE(StateOf(window()).marks.secondMarkPresent);
  }
}

// Marks that give no fit leave no result of another stretch in field 906:
// the second mark on the first mark's point, and a stretch whose points all
// share one time.
TEST_F(PointMarksTest, NoFitEmptiesTheSlopeField) {
  PointsOf(window()).Clear();
  for (Extended t : {0.0L, 1.0L, 2.0L, 2.0L, 2.0L, 2.0L, 3.0L, 4.0L}) PointsOf(window()).Append({R(t), R(t / 10)});
  window().RepaintNow();
  SlopeAnalysisOn();
  LeftPress(*host, 70, 300);  // on the edge: ignored
  LeftPress(*host, 71, 300);
  LeftPress(*host, 70 + 9 * 4 - 1, 300, false, true);
  ASSERT_NE(Field(906), "");
  LeftPress(*host, 71, 300, false, true);  // back onto the first mark's point
  EXPECT_EQ(Field(905), "0");
  EXPECT_EQ(Field(906), "");

  // Either side of the column of 2 s the search ends on the first and on the
  // last of the four points at 2 s.
  LeftPress(*host, 70 + 18 - 1, 300);
  const std::string first = Field(905);
  LeftPress(*host, 70 + 9 * 4 - 1, 300, false, true);
  ASSERT_NE(Field(906), "");
  LeftPress(*host, 70 + 18 + 1, 300, false, true);
  const std::string second = Field(905);
  EXPECT_NE(first, second);
  EXPECT_EQ(PointsOf(window())[std::stoul(first)].time, PointsOf(window())[std::stoul(second)].time);
  EXPECT_EQ(Field(906), "");
}

// A full redraw forgets the marks but leaves the slope result.
TEST_F(PointMarksTest, RedrawKeepsTheSlopeResult) {
  LoadCurve();
  SlopeAnalysisOn();
  LeftPress(*host, 160, 300);
  LeftPress(*host, 340, 300, false, true);
  const std::string result = Field(906);
  ASSERT_NE(result, "");
  window().RepaintNow();
  EXPECT_EQ(Field(906), result);
  EXPECT_FALSE(StateOf(window()).marks.firstMarkPresent);
}

// A correction while the right button drags a rubber rectangle draws the
// stretch again under it: the rectangle is taken off first and put back, so
// the next move still erases it cleanly.
TEST_F(PointMarksTest, CorrectionDuringARightDragKeepsTheRubberRectangle) {
  LoadCurve();
  LeftPress(*host, 520, 300);
  host->SendMouse({MouseAction::RightDown, 400, 150});
  MoveWithRightButton(*host, 700, 600);
  LeftPress(*host, 500, 120, true, false);
  MoveWithRightButton(*host, 401, 151);  // nearly empty: what is left is the picture
  PixelBuffer shown = host->Pixels();
  {
    HeadlessTextRenderer text;
    RasterSurface surface(shown, text);
    surface.InvertRect({400, 150, 401, 151});
  }
  EXPECT_EQ(DifferingPixels(shown, RedrawnWithCrosses()), 0);
}

}  // namespace
}  // namespace galvo::testing
