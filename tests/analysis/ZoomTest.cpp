// The zoom rectangle and the double-click shortcuts on the headless main
// window. The window is 990 x 700: the graph runs from (70, 70) to
// (970, 675), the default record shows 0 ... 100 s and -1 ... 1 V.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "analysis/AnalysisMouse.h"
#include "support/AppFixture.h"
#include "support/MouseScript.h"
#include "support/PixelCompare.h"
#include "units/ValueParsing.h"

namespace galvo::testing {
namespace {

struct Texts {
  std::string timeMin, timeMax, potentialMin, potentialMax;
  friend bool operator==(const Texts&, const Texts&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Texts& t) {
    return out << '"' << t.timeMin << "\" \"" << t.timeMax << "\" \"" << t.potentialMin << "\" \"" << t.potentialMax
               << '"';
  }
};

const Texts kDefault{"0", "100 s", "-1", "1 V"};

class ZoomTest : public AppTest {
 protected:
  void SetUp() override { StartApp(990, 700); }

  Texts Shown() {
    const TMeasurementRecord& r = CurrentOf(window()).record;
    return {r.timeMin.Get(), r.timeMax.Get(), r.potentialMin.Get(), r.potentialMax.Get()};
  }
  // The scales follow the texts exactly.
  void ExpectScalesFollowTexts() {
    const TRecordState& c = CurrentOf(window());
    const auto time = ParseTimeRange(c.record.timeMin.Get(), c.record.timeMax.Get());
    const auto potential = ParsePotentialRange(c.record.potentialMin.Get(), c.record.potentialMax.Get());
    ASSERT_TRUE(time && potential);
    EXPECT_EQ(c.timeScale.minimum, time->minimum);
    EXPECT_EQ(c.timeScale.maximum, time->maximum);
    EXPECT_EQ(c.timeScale.decimals, time->decimals);
    EXPECT_EQ(c.potentialScale.minimum, potential->minimum);
    EXPECT_EQ(c.potentialScale.maximum, potential->maximum);
  }
};

struct DragCase {
  const char* name;
  TPoint press;
  TPoint release;  // the pointer moves there with the button held, unless equal to press
  Texts texts;
};
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

// T(x) = (x - 70) / 900 * 100 s; U(y) = -1 + (675 - y) / 605 * 2 V.
const DragCase kDrags[] = {
    {"the example", {160, 200}, {340, 400}, {"10.0", "30.0 s", "-0.091", "0.570 V"}},
    {"reversed both ways", {340, 400}, {160, 200}, {"30.0", "10.0 s", "0.570", "-0.091 V"}},
    {"corner dragged out of the graph stops at its edges",
     {160, 200},
     {985, 5},
     {"10.0", "100.0 s", "1.000", "0.570 V"}},
    {"press left of the graph anchors on the left edge", {30, 200}, {340, 400}, {"0.0", "30.0 s", "-0.091", "0.570 V"}},
    // Released at once: the corner is the pressed point, beyond the old range.
    {"press left of and above the graph", {30, 40}, {30, 40}, {"0.0", "-4.4 s", "1.099", "1.000 V"}},
    {"press right of and below the graph", {985, 690}, {985, 690}, {"101.7", "100.0 s", "-1.000", "-1.050 V"}},
};

class ZoomDragTest : public ZoomTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ZoomDragTest, AxisTextsBecomeTheRectangleEdges) {
  const DragCase& c = GetParam();
  const int paints = host->PaintCount();
  host->SendMouse({MouseAction::RightDown, c.press.x, c.press.y});
  if (!(c.release == c.press)) MoveWithRightButton(*host, c.release.x, c.release.y);
  EXPECT_EQ(host->PaintCount(), paints) << "no redraw while dragging";
  host->SendMouse({MouseAction::RightUp, c.release.x, c.release.y});
  EXPECT_EQ(Shown(), c.texts);
  ExpectScalesFollowTexts();
  EXPECT_EQ(host->PaintCount(), paints + 1);
  EXPECT_TRUE(StateOf(window()).zoom.zoomed);
  // A zoom is a look: the stored method keeps its ranges.
  EXPECT_EQ(StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex].timeMax.Get(), "100 s");
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoomDragTest, ::testing::ValuesIn(kDrags),
                         [](const ::testing::TestParamInfo<DragCase>& p) {
                           std::string name;
                           for (const char* ch = p.param.name; *ch; ++ch)
                             name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                           return name;
                         });

// A rectangle empty in either direction leaves no trace: texts, picture,
// saved state.
TEST_F(ZoomTest, AnEmptyRectangleChangesNothing) {
  const PixelBuffer before = host->Pixels();
  const int paints = host->PaintCount();
  const TPoint releases[] = {{300, 300}, {300, 500}, {500, 300}};  // the spot, the anchor's column, its row
  for (const TPoint& to : releases) RightDrag(*host, {300, 300}, to);
  EXPECT_EQ(Shown(), kDefault);
  EXPECT_FALSE(StateOf(window()).zoom.zoomed);
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_EQ(DifferingPixels(host->Pixels(), before), 0);
}

// The rubber rectangle is inverted on the picture and erased by inverting it
// again on every move; the graph itself is not drawn meanwhile.
TEST_F(ZoomTest, RubberRectangleFollowsThePointer) {
  const PixelBuffer before = host->Pixels();
  auto expectInverted = [&](const TRect& r) {
    int wrong = 0;
    for (int y = 0; y < before.height(); ++y)
      for (int x = 0; x < before.width(); ++x) {
        const std::uint32_t expected = r.Contains(x, y) ? before.at(x, y) ^ 0x00FFFFFFu : before.at(x, y);
        wrong += host->Pixels().at(x, y) != expected;
      }
    EXPECT_EQ(wrong, 0) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  };
  host->SendMouse({MouseAction::RightDown, 400, 300});
  expectInverted({400, 300, 400, 300});
  MoveWithRightButton(*host, 600, 500);
  expectInverted({400, 300, 600, 500});
  MoveWithRightButton(*host, 200, 100);
  expectInverted({200, 100, 400, 300});
  host->SendMouse({MouseAction::Move, 500, 500});  // the button is no longer held: not a drag move
  expectInverted({200, 100, 400, 300});
  MoveWithRightButton(*host, 985, 695);  // limited to the graph's right and bottom edges
  expectInverted({400, 300, 970, 675});
  // A redraw in between paints the rectangle away; the next move draws the
  // new one and brings back no trace of the old.
  window().RepaintNow();
  MoveWithRightButton(*host, 500, 400);
  expectInverted({400, 300, 500, 400});
}

// A release outside the window is not seen: the drag goes on, its
// rectangle stays, and the next right press starts a new one beside it.
TEST_F(ZoomTest, ReleaseNotSeenKeepsTheDragAndItsRectangle) {
  const PixelBuffer before = host->Pixels();
  host->SendMouse({MouseAction::RightDown, 100, 100});
  MoveWithRightButton(*host, 200, 200);
  host->SendMouse({MouseAction::RightDown, 500, 500});
  MoveWithRightButton(*host, 600, 600);
  EXPECT_EQ(host->Pixels().at(150, 150), before.at(150, 150) ^ 0x00FFFFFFu);
  EXPECT_EQ(host->Pixels().at(550, 550), before.at(550, 550) ^ 0x00FFFFFFu);
  host->SendMouse({MouseAction::RightUp, 600, 600});
  EXPECT_EQ(Shown().timeMin, "47.8");  // T(500)
  EXPECT_EQ(host->Pixels().at(150, 150), before.at(150, 150)) << "the repaint took the old rectangle too";
}

// The first zoom saves the texts; later zooms and axis changes through the
// menu keep them; a double click in the graph puts them back byte for byte.
TEST_F(ZoomTest, RestoreGoesBackToBeforeTheFirstZoom) {
  CurrentOf(window()).record.timeMax.bytes[15] = 'x';  // after the NUL: carried unchanged
  const TMeasurementRecord original = CurrentOf(window()).record;
  RightDrag(*host, {160, 200}, {340, 400});
  RightDrag(*host, {100, 100}, {900, 600});
  EXPECT_NE(Shown().timeMin, "10.0") << "the second zoom zooms again";
  host->ScriptDialog("TIME_AXIS", [](HeadlessDialog& d) {
    d.Type(101, "5 s");
    d.Type(102, "7 s");
    d.Press(1);
  });
  host->SendCommand(301);
  EXPECT_EQ(Shown().timeMax, "7 s");
  EXPECT_TRUE(StateOf(window()).zoom.zoomed);

  const int paints = host->PaintCount();
  DoubleClick(*host, 500, 300);
  EXPECT_EQ(CurrentOf(window()).record.timeMax.bytes, original.timeMax.bytes);
  EXPECT_EQ(Shown(), kDefault);
  ExpectScalesFollowTexts();
  EXPECT_FALSE(StateOf(window()).zoom.zoomed);
  EXPECT_EQ(host->PaintCount(), paints + 1);

  // Not zoomed: a double click in the graph only repaints.
  DoubleClick(*host, 500, 300);
  EXPECT_EQ(Shown(), kDefault);
  EXPECT_EQ(host->PaintCount(), paints + 2);
}

// Zooming below the axis's shown decimals: the bounds would write alike and
// the pair would not parse, so decimals are added until the texts tell the
// bounds apart; the texts and the range agree afterwards.
TEST_F(ZoomTest, NarrowZoomWritesMoreDecimals) {
  RightDrag(*host, {160, 200}, {161, 400});
  EXPECT_EQ(Shown().timeMin, "10.0");
  EXPECT_EQ(Shown().timeMax, "10.1 s");
  RightDrag(*host, {160, 200}, {161, 400});  // 10.01 ... 10.0101 s at two decimals: alike
  EXPECT_EQ(Shown().timeMin, "10.0100");
  EXPECT_EQ(Shown().timeMax, "10.0101 s");
  ExpectScalesFollowTexts();
}

// Bounds no count of decimals can tell apart within 20 characters: that
// axis keeps its texts and range, the other still zooms.
TEST_F(ZoomTest, AnAxisThatCannotBeWrittenKeepsItsRange) {
  CurrentOf(window()).record.potentialMax.Set("1E-30 V");
  CurrentOf(window()).record.potentialMin.Set("0");
  ASSERT_TRUE(CurrentOf(window()).DerivePotentialScale());
  window().RepaintNow();
  RightDrag(*host, {160, 200}, {340, 400});
  EXPECT_EQ(Shown(), (Texts{"10.0", "30.0 s", "0", "1E-30 V"}));
  ExpectScalesFollowTexts();
}

struct TargetCase {
  TPoint at;
  DoubleClickTarget target;
};

// The graph is (70, 70) to (970, 675).
const TargetCase kTargets[] = {
    {{69, 70}, DoubleClickTarget::PotentialLabels},
    {{0, 675}, DoubleClickTarget::PotentialLabels},
    {{69, 69}, DoubleClickTarget::None},
    {{69, 676}, DoubleClickTarget::None},
    {{70, 675}, DoubleClickTarget::TimeLabels},
    {{970, 699}, DoubleClickTarget::TimeLabels},
    {{971, 690}, DoubleClickTarget::None},
    {{90, 0}, DoubleClickTarget::CurrentField},
    {{170, 24}, DoubleClickTarget::CurrentField},
    {{89, 10}, DoubleClickTarget::None},
    {{171, 10}, DoubleClickTarget::None},
    {{120, 25}, DoubleClickTarget::None},
    {{70, 70}, DoubleClickTarget::Graph},
    {{970, 674}, DoubleClickTarget::Graph},
    {{971, 300}, DoubleClickTarget::None},
    {{500, 69}, DoubleClickTarget::None},
};

TEST(DoubleClickTargets, RegionsInTheirOrder) {
  for (const TargetCase& c : kTargets)
    EXPECT_EQ(DoubleClickTargetAt({70, 70, 970, 675}, c.at.x, c.at.y), c.target) << c.at.x << "," << c.at.y;
}

// The labels and the current field open their dialogs as the menu would.
TEST_F(ZoomTest, DoubleClicksOpenTheirDialogs) {
  DoubleClick(*host, 30, 300);
  DoubleClick(*host, 500, 690);
  DoubleClick(*host, 120, 10);
  DoubleClick(*host, 975, 300);  // nowhere
  EXPECT_EQ(host->DialogNames(), (std::vector<std::string>{"POTENTIAL_AXIS", "TIME_AXIS", "CURRENT"}));
}

// On the bottom edge row the time labels and the graph meet: the dialog
// acts and its range stays in force, while zoomed too; no restore follows.
// Too many periods for the range is told and changes nothing.
TEST_F(ZoomTest, TimeDialogFromTheLabelsKeepsItsRange) {
  RightDrag(*host, {160, 200}, {340, 400});
  host->ScriptDialog("TIME_AXIS", [](HeadlessDialog& d) {
    d.Type(101, "0");
    d.Type(102, "200 s");
    d.Press(1);
  });
  const int paints = host->PaintCount();
  DoubleClick(*host, 500, 675);
  EXPECT_EQ(Shown(), (Texts{"0", "200 s", "-0.091", "0.570 V"}));
  ExpectScalesFollowTexts();
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text, "To many points (max 16000)");
  EXPECT_EQ(StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex].timeMax.Get(), "200 s");
  EXPECT_EQ(host->PaintCount(), paints + 1);
  EXPECT_TRUE(StateOf(window()).zoom.zoomed);
}

}  // namespace
}  // namespace galvo::testing
