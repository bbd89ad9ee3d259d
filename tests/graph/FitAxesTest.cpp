// Analysis > Fit axes to data: round bounds in the axis units, set as the
// axis dialogs set them.

#include <gtest/gtest.h>

#include "graph/FitAxes.h"
#include "support/AppFixture.h"
#include "units/ValueParsing.h"

namespace galvo::testing {
namespace {

TEST(FitAxisTexts, RoundBoundsAroundTheDataInAUnitThatReadsWell) {
  struct Case {
    const char* name;
    Extended low, high;
    bool time;
    const char* shownMin;
    const char* shownMax;
    const char* min;
    const char* max;
  };
  const Case cases[] = {
      {"a 100 s run", 0, 100, true, "0", "100 s", "0", "100 s"},
      {"a run cut at 57.3 s", 0, 57.3L, true, "0", "100 s", "0", "60 s"},
      {"half a second", 0, 0.5L, true, "0", "100 s", "0", "0.5 s"},
      {"2 ms in an axis of s", 0, 0.002L, true, "0", "100 s", "0", "2 ms"},
      {"minutes stay minutes", 0, 300, true, "0", "10 min", "0", "5 min"},
      {"the default cell's potentials", 0.0012L, 0.8213L, false, "-1", "1 V", "0", "0.9 V"},
      {"below zero", -0.0512L, 0.8213L, false, "-1", "1 V", "-0.1", "0.9 V"},
      {"a reduction", -0.8402L, 0.0004L, false, "-1", "1 V", "-0.9", "0.1 V"},
      {"millivolts", -0.0021L, 0.0173L, false, "-1", "1 V", "-4", "18 mV"},
      {"one potential", 0.5L, 0.5L, false, "-1", "1 V", "0.45", "0.55 V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shown = c.time ? ParseTimeRange(c.shownMin, c.shownMax) : ParsePotentialRange(c.shownMin, c.shownMax);
    ASSERT_TRUE(shown);
    const TFittedTexts texts = FitAxisTexts(c.low, c.high, c.time ? TimeUnits() : PotentialUnits(), *shown);
    EXPECT_EQ(texts.minText, c.min);
    EXPECT_EQ(texts.maxText, c.max);
  }
}

TEST_F(AppTest, FitAxesToDataSetsBothAxesAsTheDialogsDo) {
  StartApp();
  // Nothing without points: no text changes, no repaint.
  const int paints = host->PaintCount();
  host->SendCommand(cmd::kFitAxesToData);
  host->PumpPaint();
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_EQ(CurrentOf(window()).record.timeMax.Get(), "100 s");

  for (int k = 0; k <= 573; ++k)
    PointsOf(window()).Append({*Real48::FromValue(k * 0.1L), *Real48::FromValue(0.0012L + 0.82L * k / 573)});
  host->SendCommand(cmd::kFitAxesToData);
  const TMeasurementRecord& r = CurrentOf(window()).record;
  EXPECT_EQ(r.timeMin.Get() + " / " + r.timeMax.Get() + " / " + r.potentialMin.Get() + " / " + r.potentialMax.Get(),
            "0 / 60 s / 0 / 0.9 V");
  EXPECT_EQ(CurrentOf(window()).timeScale.maximum.Value(), 60);
  EXPECT_EQ(CurrentOf(window()).potentialScale.maximum, *Real48::FromValue(0.9L));
  EXPECT_EQ(CurrentOf(window()).potentialScale.decimals, 4);  // as typed "0.9 V"
  // The method follows the record, as after the dialogs.
  EXPECT_EQ(StateOf(window()).config.methods[0].timeMax.Get(), "60 s");
  EXPECT_GT(host->PaintCount(), paints);
}

}  // namespace
}  // namespace galvo::testing
