// "&Measurement period": the box in milliseconds and what it gives back.

#include <gtest/gtest.h>

#include "MessageCodes.h"
#include "measure/PeriodDialog.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

Real48 Seconds(Extended ms) { return *Real48::FromValue(ms / 1000); }

TEST(PeriodBox, ShowsADecimalOnlyBelowTenMilliseconds) {
  struct Case {
    Extended ms;
    const char* text;
  };
  const Case cases[] = {{5, "5.0"},   {9.96L, "10.0"}, {10, "10"},      {12.4L, "12"},
                        {12.6L, "13"}, {0.5L, "0.5"},  {1000, "1000"}, {99.9L, "100"}};
  for (const auto& c : cases) EXPECT_EQ(PeriodBoxText(Seconds(c.ms)), c.text) << c.ms;
}

class PeriodDialogTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }

  enum class End { Ok, Cancel, Nothing };
  // Types each text in turn and presses OK after it, then ends as asked.
  std::string RunPeriod(std::vector<std::string> texts, End end) {
    std::string opened;
    host->ScriptDialog("PERIOD_MS", [&, texts](HeadlessDialog& d) {
      opened = d.Control(101)->text;
      for (const auto& t : texts) {
        d.Type(101, t);
        d.Press(1);
      }
      if (end != End::Nothing) d.Press(end == End::Ok ? 1 : 2);
    });
    host->SendKey(VirtualKey::P);
    return opened;
  }
};

TEST_F(PeriodDialogTest, ARefusedPeriodKeepsTheBoxOpenBehindItsOwnMessage) {
  struct Case {
    std::vector<std::string> typed;
    bool cancel;
    std::size_t refusals;
    Extended periodMs;
  };
  const Case cases[] = {
      {{"20"}, false, 0, 20},
      {{"abc", "20"}, false, 1, 20},
      {{"0", "1.5"}, false, 1, 1.5L},
      {{"-5", "1e-50", "2"}, false, 2, 2},  // a negative period is refused like 0
      {{"abc"}, true, 1, 10},
      {{}, true, 0, 10},
  };
  for (const auto& c : cases) {
    window().current.record.period = Seconds(10);
    const std::size_t boxes = host->MessageBoxes().size();
    RunPeriod(c.typed, c.cancel ? End::Cancel : End::Nothing);
    EXPECT_EQ(host->DialogLog().back().result, c.cancel ? 2 : 1);
    EXPECT_FALSE(host->DialogLog().back().closedByHost);
    std::vector<THeadlessMessageBox> refusals;
    for (std::size_t i = boxes; i < host->MessageBoxes().size(); ++i)
      if (!host->MessageBoxes()[i].dialog.empty()) refusals.push_back(host->MessageBoxes()[i]);
    ASSERT_EQ(refusals.size(), c.refusals) << c.periodMs;
    for (const auto& box : refusals) {
      EXPECT_EQ(box.text, "Invalid value of period");
      EXPECT_EQ(box.caption, "Measurement period");
      EXPECT_EQ(box.style, 48);
      EXPECT_EQ(box.dialog, "PERIOD_MS");
    }
    EXPECT_EQ(window().current.record.period, Seconds(c.periodMs));
  }
}

TEST_F(PeriodDialogTest, OkWithoutEditingRoundsToWholeMillisecondsFromTenUp) {
  window().current.record.period = Seconds(12.4L);
  EXPECT_EQ(RunPeriod({}, End::Ok), "12");
  EXPECT_EQ(window().current.record.period, Seconds(12));
  window().current.record.period = Seconds(5);
  EXPECT_EQ(RunPeriod({}, End::Ok), "5.0");
  EXPECT_EQ(window().current.record.period, Seconds(5));
}

// The box holds at most 20 characters: a period only a damaged file can give
// shows more, and OK reads the first 20 of them, as the field gives them.
TEST_F(PeriodDialogTest, OkReadsAtMostTwentyCharactersOfTheBox) {
  window().current.record.period = *Real48::FromValue(1e20L);
  const std::string shown = RunPeriod({}, End::Ok);
  ASSERT_GT(shown.size(), 20u);
  EXPECT_EQ(window().current.record.period, *PeriodFromMilliseconds(shown.substr(0, 20)));
}

TEST_F(PeriodDialogTest, EvenCancelStoresTheRecordChecksThePointsAndRepaints) {
  // An earlier edit not yet in the method, and a period giving too many points.
  window().current.record.period = Seconds(5);
  const int paints = host->PaintCount();
  RunPeriod({}, End::Cancel);
  EXPECT_EQ(UserMessageCodes(*host), std::vector<int>{9});
  EXPECT_EQ(window().config.methods[0].period, Seconds(5));
  EXPECT_EQ(host->PaintCount(), paints + 1);
}

}  // namespace
}  // namespace galvo::testing
