#include <gtest/gtest.h>

#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

// Every redraw of the frame erases the crosses, so the marks and their
// read-outs go with it; the activity and the range field stay as they were,
// and the current field shows the record's text again.
TEST_F(AppTest, RedrawForgetsTheMarksAndEmptiesTheirReadOuts) {
  StartApp();
  window().current.record.current.Set("5 mA");
  for (int id : {901, 902, 903, 904, 905, 906}) host->SetChildText(id, "x" + std::to_string(id));
  window().marks.firstMark = {200, 300};
  window().marks.secondMark = {400, 310};
  window().marks.firstMarkPresent = window().marks.secondMarkPresent = true;

  window().RepaintNow();
  EXPECT_EQ(host->ChildText(901), "x901");
  EXPECT_EQ(host->ChildText(902), "5 mA");
  for (int id : {903, 904, 905}) EXPECT_EQ(host->ChildText(id), "") << id;
  EXPECT_EQ(host->ChildText(906), "x906");
  EXPECT_EQ(window().marks.firstMark, (TPoint{-1, -1}));
  EXPECT_EQ(window().marks.secondMark, (TPoint{-1, -1}));
  EXPECT_FALSE(window().marks.firstMarkPresent);
  EXPECT_FALSE(window().marks.secondMarkPresent);
}

}  // namespace
}  // namespace galvo::testing
