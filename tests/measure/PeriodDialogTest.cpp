// "&Measurement period": the box in milliseconds and what it gives back.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "MessageCodes.h"
#include "measure/PeriodDialog.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

Real48 Seconds(Extended ms) { return *Real48::FromValue(ms / 1000); }

// At least the decimals the box has always shown (one below 10 ms, none
// from there), and more only where fewer would read back as another period.
TEST(PeriodBox, ShowsThePeriodSoThatItReadsBack) {
  struct Case {
    Extended ms;
    const char* box;         // the period box
    const char* parameters;  // the parameters dialog
  };
  const Case cases[] = {
      {5, "5.0", "5.0"},
      {10, "10", "10.0"},
      {1000, "1000", "1000.0"},
      {0.5L, "0.5", "0.5"},
      {12.4L, "12.4", "12.4"},
      {12.6L, "12.6", "12.6"},
      {99.9L, "99.9", "99.9"},
      {9.96L, "9.96", "9.96"},
      {0.25L, "0.25", "0.25"},
      {0.05L, "0.05", "0.05"},
      {0.001L, "0.001", "0.001"},
      {12.345678L, "12.345678", "12.345678"},
      // No fixed-point text of 20 characters holds these.
      {1e-30L, "1e-30", "1e-30"},
      {1.5e23L, "1.5e+23", "1.5e+23"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeriodBoxText(Seconds(c.ms)), c.box) << c.box;
    EXPECT_EQ(PeriodText(Seconds(c.ms), 1), c.parameters) << c.parameters;
  }
}

TEST(PeriodBox, EveryPeriodReadsBackFromTwentyCharacters) {
  std::mt19937 random(9);
  for (int n = 0; n < 20000; ++n) {
    std::array<std::uint8_t, 6> b{};
    for (auto& x : b) x = static_cast<std::uint8_t>(random());
    b[0] = static_cast<std::uint8_t>(1 + random() % 255);  // not zero
    b[5] &= 0x7F;                                          // positive
    const Real48 period = Real48::FromBytes(b);
    for (const std::string& text : {PeriodBoxText(period), PeriodText(period, 1)}) {
      ASSERT_LE(text.size(), 20u) << text;
      const std::optional<Real48> back = PeriodFromMilliseconds(text);
      ASSERT_TRUE(back.has_value()) << text;
      ASSERT_EQ(*back, period) << text;
    }
  }
  // What is no period is shown as it is, and reads back as none.
  EXPECT_EQ(PeriodBoxText(Real48{}), "0.0");
  EXPECT_EQ(PeriodText(*Real48::FromValue(-0.005L), 1), "-5.0");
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
      {{"20"}, false, 0, 20},         {{"abc", "20"}, false, 1, 20},
      {{"0", "1.5"}, false, 1, 1.5L}, {{"-5", "1e-50", "2"}, false, 2, 2},  // a negative period is refused like 0
      {{"abc"}, true, 1, 10},         {{}, true, 0, 10},
  };
  for (const auto& c : cases) {
    CurrentOf(window()).record.period = Seconds(10);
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
    EXPECT_EQ(CurrentOf(window()).record.period, Seconds(c.periodMs));
  }
}

// Opening either dialog and pressing OK without an edit changes nothing:
// no period is refused or moved, and only the point check may warn about
// the period in force.
TEST_F(PeriodDialogTest, OkWithoutEditingKeepsThePeriodInBothDialogs) {
  const Real48 periods[] = {Seconds(12.4L),
                            Seconds(0.25L),
                            Seconds(0.05L),
                            Seconds(5),
                            Seconds(10),
                            Seconds(9.96L),
                            *Real48::FromValue(1e20L),
                            *Real48::FromValue(1e-30L),
                            Real48::FromBytes(std::array<std::uint8_t, 6>{0x79, 0x13, 0x57, 0x9B, 0xDF, 0x21})};
  for (const Real48 period : periods) {
    for (const bool parameters : {false, true}) {
      CurrentOf(window()).record.period = period;
      const std::size_t boxes = host->MessageBoxes().size();
      if (parameters) {
        host->ScriptDialog("PARAMETERS", [](HeadlessDialog& d) { d.Press(1); });
        host->SendCommand(202);
      } else {
        RunPeriod({}, End::Ok);
      }
      const std::string shown = host->LastDialog()->GetText(parameters ? 106 : 101);
      EXPECT_EQ(CurrentOf(window()).record.period, period) << shown;
      EXPECT_EQ(StateOf(window()).config.methods[0].period, period) << shown;
      const bool tooMany = CurrentOf(window()).timeScale.maximum.Value() / period.Value() > 16000;
      std::vector<std::string> texts;
      for (std::size_t i = boxes; i < host->MessageBoxes().size(); ++i) texts.push_back(host->MessageBoxes()[i].text);
      EXPECT_EQ(texts, tooMany ? std::vector<std::string>{"To many points (max 16000)"} : std::vector<std::string>{})
          << shown << (parameters ? " in the parameters dialog" : " in the period box");
    }
  }
}

TEST_F(PeriodDialogTest, EvenCancelStoresTheRecordChecksThePointsAndRepaints) {
  // An earlier edit not yet in the method, and a period giving too many points.
  CurrentOf(window()).record.period = Seconds(5);
  const int paints = host->PaintCount();
  RunPeriod({}, End::Cancel);
  EXPECT_EQ(UserMessageCodes(*host), std::vector<int>{9});
  EXPECT_EQ(StateOf(window()).config.methods[0].period, Seconds(5));
  EXPECT_EQ(host->PaintCount(), paints + 1);
}

}  // namespace
}  // namespace galvo::testing
