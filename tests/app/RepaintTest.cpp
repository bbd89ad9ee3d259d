#include <gtest/gtest.h>

#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

// Every redraw of the frame erases the crosses, so the marks and their
// read-outs go with it; the activity and the range field stay as they were,
// and the current field shows the record's text again.
TEST_F(AppTest, RedrawForgetsTheMarksAndEmptiesTheirReadOuts) {
  StartApp();
  CurrentOf(window()).record.current.Set("5 mA");
  for (int id : {901, 902, 903, 904, 905, 906}) host->SetChildText(id, "x" + std::to_string(id));
  StateOf(window()).marks.firstMark = {200, 300};
  StateOf(window()).marks.secondMark = {400, 310};
  StateOf(window()).marks.firstMarkPresent = StateOf(window()).marks.secondMarkPresent = true;

  window().RepaintNow();
  EXPECT_EQ(host->ChildText(901), "x901");
  EXPECT_EQ(host->ChildText(902), "5 mA");
  for (int id : {903, 904, 905}) EXPECT_EQ(host->ChildText(id), "") << id;
  EXPECT_EQ(host->ChildText(906), "x906");
  EXPECT_EQ(StateOf(window()).marks.firstMark, (TPoint{-1, -1}));
  EXPECT_EQ(StateOf(window()).marks.secondMark, (TPoint{-1, -1}));
  EXPECT_FALSE(StateOf(window()).marks.firstMarkPresent);
  EXPECT_FALSE(StateOf(window()).marks.secondMarkPresent);
}

// The tool-bar strip beside the buttons has the face of the desktop's
// buttons, as the host tells it, and so have its buttons.
TEST_F(AppTest, ToolBarStripHasTheHostsButtonFace) {
  StartApp(1400, 700);
  const TColour face = TColour::Rgb(239, 239, 239);
  host->SetDesktopColours({face, colours::kWindow});
  window().RepaintNow();
  EXPECT_EQ(host->Pixels().at(481, 23), face.Argb());
  EXPECT_EQ(host->Pixels().at(1298, 45), face.Argb());
  EXPECT_EQ(host->Pixels().at(480, 30), colours::kBlack.Argb());
}

}  // namespace
}  // namespace galvo::testing
