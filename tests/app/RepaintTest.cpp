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

// A paint request erases to the window colour only around the graph
// rectangle, which the frame paints over whole: whatever the buffer held
// there before (here a colour no picture has), the picture is exactly the
// one painted on a buffer erased all over, from the smallest window, whose
// graph reaches beyond the client area, up.
TEST_F(AppTest, APaintRequestLeavesNothingOfWhatTheBufferHeld) {
  const TColour poison = TColour::Rgb(1, 2, 3);
  for (const auto& [width, height] : {std::pair{1000, 700}, {1400, 900}, {200, 120}, {90, 60}}) {
    StartApp(width, height);
    for (int i = 0; i < 50; ++i)
      PointsOf(window()).Append({*Real48::FromValue(i * 2.0L), *Real48::FromValue((i % 7) * 0.3L - 1.0L)});
    const TRect all{0, 0, width, height};
    host->ClientSurface()->FillRect(all, poison);
    host->Invalidate();
    ASSERT_TRUE(host->PumpPaint());
    const PixelBuffer requested = host->Pixels();

    host->ClientSurface()->FillRect(all, colours::kWindow);
    window().RepaintNow();
    int differing = 0, poisoned = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        differing += requested.at(x, y) != host->Pixels().at(x, y);
        poisoned += requested.at(x, y) == poison.Argb();
      }
    EXPECT_EQ(differing, 0) << width << " x " << height;
    EXPECT_EQ(poisoned, 0) << width << " x " << height;
  }
}

}  // namespace
}  // namespace galvo::testing
