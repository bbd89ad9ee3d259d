// Analysis > Fit axes to data: round grid steps in the axis units, set as a
// zoom sets them and undone as a zoom is.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "config/ConfigFile.h"
#include "graph/FitAxes.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"
#include "support/MouseScript.h"
#include "units/ValueParsing.h"

namespace galvo::testing {
namespace {

TEST(FitAxisTexts, TenRoundGridStepsFromAMultipleOfTheStepHoldTheData) {
  struct Case {
    const char* name;
    Extended low, high;
    bool time;
    const char* shownMin;
    const char* shownMax;
    const char* min;
    const char* max;
    int partition = 10;
  };
  const Case cases[] = {
      {"a 100 s run", 0, 100, true, "0", "100 s", "0", "100 s"},
      {"a run cut at 57.3 s: 6 s is no round step", 0, 57.3L, true, "0", "100 s", "0", "100 s"},
      {"a run cut at 38 s: steps of 5 s", 0, 38, true, "0", "100 s", "0", "50 s"},
      {"a run cut at 22 s: steps of 2.5 s", 0, 22, true, "0", "100 s", "0", "25 s"},
      {"half a second", 0, 0.5L, true, "0", "100 s", "0", "0.5 s"},
      {"2 ms in an axis of s", 0, 0.002L, true, "0", "100 s", "0", "2 ms"},
      {"minutes stay minutes", 0, 300, true, "0", "10 min", "0", "5 min"},
      {"the default cell's potentials", 0.0012L, 0.8213L, false, "-1", "1 V", "0", "1 V"},
      {"below zero", -0.0512L, 0.8213L, false, "-1", "1 V", "-0.1", "0.9 V"},
      {"a grid that was 0.055 V", -0.1L, 0.45L, false, "-1", "1 V", "-0.1", "0.9 V"},
      {"a reduction", -0.8402L, 0.0004L, false, "-1", "1 V", "-0.9", "0.1 V"},
      {"millivolts: 2 mV steps would miss the top", -0.0021L, 0.0173L, false, "-1", "1 V", "-2.5", "22.5 mV"},
      {"bounds on the grid stay", -0.2L, 0.8L, false, "-1", "1 V", "-0.2", "0.8 V"},
      {"one potential", 0.5L, 0.5L, false, "-1", "1 V", "0.45", "0.55 V"},
      {"eight divisions", 0, 57.3L, true, "0", "100 s", "0", "80 s", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shown = c.time ? ParseTimeRange(c.shownMin, c.shownMax) : ParsePotentialRange(c.shownMin, c.shownMax);
    ASSERT_TRUE(shown);
    const TFittedTexts texts =
        FitAxisTexts(c.low, c.high, c.time ? TimeUnits() : PotentialUnits(), *shown, c.partition);
    EXPECT_EQ(texts.minText, c.min);
    EXPECT_EQ(texts.maxText, c.max);
  }
}

class FitAxesTest : public AppTest {
 protected:
  void SetUp() override {
    StartApp(990, 700);
    for (int k = 0; k <= 380; ++k)
      PointsOf(window()).Append({*Real48::FromValue(k * 0.1L), *Real48::FromValue(0.0012L + 0.42L * k / 380)});
  }
  std::string Shown() {
    const TMeasurementRecord& r = CurrentOf(window()).record;
    return r.timeMin.Get() + " / " + r.timeMax.Get() + " / " + r.potentialMin.Get() + " / " + r.potentialMax.Get();
  }
  std::vector<std::uint8_t> ConfigWritten() {
    host->SendCommand(cmd::kConfigWrite);
    std::ifstream in(ConfigFilePath(directory.path()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(FitAxesTest, AFitIsAZoomThatADoubleClickUndoes) {
  // Nothing without points: no text changes, no repaint, nothing to undo.
  const std::vector<TDataPoint> kept(PointsOf(window()).begin(), PointsOf(window()).end());
  PointsOf(window()).Clear();
  const int paints = host->PaintCount();
  host->SendCommand(cmd::kFitAxesToData);
  host->PumpPaint();
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_FALSE(StateOf(window()).zoom.zoomed);
  for (const TDataPoint& p : kept) PointsOf(window()).Append(p);

  CurrentOf(window()).record.timeMax.bytes[15] = 'x';  // after the NUL: carried unchanged
  const std::vector<std::uint8_t> before = ConfigWritten();
  host->SendCommand(cmd::kFitAxesToData);
  EXPECT_EQ(Shown(), "0 / 50 s / 0 / 0.5 V");
  EXPECT_EQ(CurrentOf(window()).potentialScale.maximum, *Real48::FromValue(0.5L));
  EXPECT_EQ(CurrentOf(window()).potentialScale.decimals, 4);  // as typed "0.5 V"
  EXPECT_GT(host->PaintCount(), paints);
  // A look, as a zoom is: the method keeps its ranges.
  EXPECT_EQ(StateOf(window()).config.methods[0].potentialMax.Get(), "1 V");

  DoubleClick(*host, 500, 300);
  EXPECT_EQ(Shown(), "0 / 100 s / -1 / 1 V");
  EXPECT_EQ(ConfigWritten(), before);
}

TEST_F(FitAxesTest, AFitAfterAZoomKeepsTheAxesOfBeforeTheZoom) {
  const std::vector<std::uint8_t> before = ConfigWritten();
  RightDrag(*host, {160, 200}, {340, 400});
  ASSERT_NE(Shown(), "0 / 100 s / -1 / 1 V");
  host->SendCommand(cmd::kFitAxesToData);
  EXPECT_EQ(Shown(), "0 / 50 s / 0 / 0.5 V");
  RightDrag(*host, {100, 100}, {900, 600});
  DoubleClick(*host, 500, 300);
  EXPECT_EQ(Shown(), "0 / 100 s / -1 / 1 V");
  EXPECT_EQ(ConfigWritten(), before);
}

}  // namespace
}  // namespace galvo::testing
