// Page setup on the headless main window (command 105): what the fields
// show, what OK makes of them, the font and line colour choosers, Cancel.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "config/SettingsRecord.h"
#include "print/PageSetupDialog.h"
#include "print/PrintFont.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

constexpr TColour kBlue = TColour::Rgb(0, 0, 255);
constexpr TColour kGreen = TColour::Rgb(0, 160, 0);

Real48 R48(Extended v) { return *Real48::FromValue(v); }

std::array<std::uint8_t, TSettingsRecord::kSize> Bytes(const TSettingsRecord& s) {
  std::array<std::uint8_t, TSettingsRecord::kSize> b{};
  s.WriteTo(b);
  return b;
}

class PageSetupTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }
  TPrintLayout& Layout() { return StateOf(window()).settings.printLayout; }
  // Opens Page setup, lets `act` work in it, and leaves with `button`.
  void RunPageSetup(std::function<void(HeadlessDialog&)> act, int button = 1) {
    host->ScriptDialog("PAGE_SETUP", [act, button](HeadlessDialog& d) {
      if (act) act(d);
      d.Press(button);
    });
    ASSERT_TRUE(host->SendCommand(cmd::kPageSetup));
    ASSERT_EQ(host->DialogLog().back().name, "PAGE_SETUP");
    ASSERT_FALSE(host->DialogLog().back().closedByHost);
  }
};

TEST_F(PageSetupTest, OpensWithTheLayoutInOneDecimal) {
  Layout().leftMargin = R48(-1.25L);
  std::array<std::string, 4> shown;
  RunPageSetup(
      [&](HeadlessDialog& d) {
        for (int i = 0; i < 4; ++i) shown[static_cast<std::size_t>(i)] = d.GetText(101 + i);
      },
      2);
  EXPECT_EQ(shown, (std::array<std::string, 4>{"16.0", "24.0", "-1.3", "1.0"}));
}

// Leaving with OK after the defaults writes the block back unchanged, and
// the rest of the settings with it, byte for byte.
TEST_F(PageSetupTest, OkOnTheDefaultsChangesNoByte) {
  const auto before = Bytes(StateOf(window()).settings);
  RunPageSetup(nullptr);
  EXPECT_EQ(Bytes(StateOf(window()).settings), before);
  EXPECT_EQ(Layout().frameWidth.bytes(), (Real48::Bytes{0x85, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Layout().frameHeight.bytes(), (Real48::Bytes{0x85, 0, 0, 0, 0, 0x40}));
}

// What OK makes of the four fields: a frame size below 1.0 or unreadable
// keeps the old value; a margin is taken as typed, 0.0 when unreadable.
TEST_F(PageSetupTest, FieldsAsOkReadsThem) {
  struct Case {
    const char* width;
    const char* height;
    const char* left;
    const char* top;
    Extended expectWidth, expectHeight, expectLeft, expectTop;
  };
  const Case cases[] = {
      {"0.5", "24.0", "2.0", "1.0", 16, 24, 2, 1},         // too small a frame: kept
      {"wide", "24", "2", "1", 16, 24, 2, 1},              // letters: kept
      {"1.0", "0.99", "2", "1", 1, 24, 2, 1},              // 1.0 is enough; 0.99 is not
      {"  12.5", "30", "abc", "1", 12.5L, 30, 0, 1},       // leading blanks; letters in a margin: 0.0
      {"18", "20", "-1", "-0.5", 18, 20, -1, -0.5L},       // negative margins are taken
      {"18 ", "20", "3 ", "", 16, 20, 0, 0},               // trailing blank, empty field: unreadable
      {"1e40", "2.5e1", "1e40", "1E-1", 16, 25, 0, 0.1L},  // beyond what a Real48 holds: unreadable
      {"-20", "1,5", "0", "+2", 16, 24, 0, 2},             // negative frame, decimal comma
  };
  for (const Case& c : cases) {
    StateOf(window()).settings = TSettingsRecord::Default();
    RunPageSetup([&c](HeadlessDialog& d) {
      d.Type(101, c.width);
      d.Type(102, c.height);
      d.Type(103, c.left);
      d.Type(104, c.top);
    });
    const std::string label = std::string(c.width) + "|" + c.height + "|" + c.left + "|" + c.top;
    EXPECT_EQ(Layout().frameWidth, R48(c.expectWidth)) << label;
    EXPECT_EQ(Layout().frameHeight, R48(c.expectHeight)) << label;
    EXPECT_EQ(Layout().leftMargin, c.expectLeft == 0 ? Real48{} : R48(c.expectLeft)) << label;
    EXPECT_EQ(Layout().topMargin, c.expectTop == 0 ? Real48{} : R48(c.expectTop)) << label;
  }
}

TEST_F(PageSetupTest, CancelDropsTypedValuesAndChosenFontAndColour) {
  const auto before = Bytes(StateOf(window()).settings);
  TFontChoice font;
  font.faceName = "DejaVu Sans";
  font.height = -20;
  host->CommonDialogsScript().AnswerChooseFont(font);
  host->CommonDialogsScript().AnswerChooseColour(kBlue);
  RunPageSetup(
      [](HeadlessDialog& d) {
        d.Type(101, "10");
        d.Type(103, "5");
        d.Press(105);
        d.Press(106);
      },
      2);
  EXPECT_EQ(host->CommonDialogsScript().FontRequests().size(), 1u);
  EXPECT_EQ(host->CommonDialogsScript().ColourRequests().size(), 1u);
  EXPECT_EQ(Bytes(StateOf(window()).settings), before);
}

// The font chooser starts from the block's font and text colour; what the
// user confirms becomes the print font and text colour, and the LOGFONT
// fields the chooser has no say in keep their values.
TEST_F(PageSetupTest, TheFontChooserSetsFontAndTextColour) {
  TFontChoice font;
  font.faceName = "DejaVu Serif";
  font.height = -27;
  font.weight = 700;
  font.italic = true;
  font.underline = true;
  font.colour = kGreen;
  host->CommonDialogsScript().CancelNextChooseFont();
  host->CommonDialogsScript().AnswerChooseFont(font);
  RunPageSetup([](HeadlessDialog& d) {
    d.Press(105);  // cancelled: nothing changes
    d.Press(105);
  });
  const auto& requests = host->CommonDialogsScript().FontRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].owner, "PAGE_SETUP");
  EXPECT_EQ(requests[0].initial.faceName, "Times New Roman");
  EXPECT_EQ(requests[0].initial.height, 12);
  EXPECT_EQ(requests[0].initial.colour, colours::kBlack);
  EXPECT_EQ(requests[1].initial.faceName, "Times New Roman") << "the cancelled choice left the font alone";

  const TLogFont& f = Layout().printFont;
  EXPECT_EQ(f.faceName.Get(), "DejaVu Serif");
  EXPECT_EQ(f.height.Get(), -27);
  EXPECT_EQ(f.weight.Get(), 700);
  EXPECT_EQ(f.italic, 1);
  EXPECT_EQ(f.underline, 1);
  EXPECT_EQ(f.strikeOut, 0);
  EXPECT_EQ(f.outPrecision, 3);
  EXPECT_EQ(f.clipPrecision, 2);
  EXPECT_EQ(f.quality, 2);
  EXPECT_EQ(Layout().printTextColour, kGreen);
  EXPECT_EQ(Layout().printLineColour, colours::kBlack);
}

// A chooser confirmed without a change of font keeps the stored LOGFONT to
// the byte, bytes after the face name's NUL too; a new colour alone is taken.
TEST_F(PageSetupTest, AnUnchangedFontKeepsTheStoredLogfont) {
  Layout().printFont.faceName.bytes[30] = 'x';  // after the NUL: carried all the same
  const TLogFont stored = Layout().printFont;
  TFontChoice same = FontChoiceOf(stored, kGreen);
  host->CommonDialogsScript().AnswerChooseFont(same);
  RunPageSetup([](HeadlessDialog& d) { d.Press(105); });
  EXPECT_EQ(Layout().printFont, stored);
  EXPECT_EQ(Layout().printTextColour, kGreen);

  TFontChoice bigger = FontChoiceOf(stored, kGreen);
  bigger.height = 14;
  host->CommonDialogsScript().AnswerChooseFont(bigger);
  RunPageSetup([](HeadlessDialog& d) { d.Press(105); });
  EXPECT_EQ(Layout().printFont.height.Get(), 14);
  EXPECT_EQ(Layout().printFont.faceName.Get(), "Times New Roman");
}

// The line colour chooser starts at the print line colour with 16 white
// custom colours every time, whatever the graph's custom colours are.
TEST_F(PageSetupTest, TheLineColourChooserSetsThePrintLineColour) {
  StateOf(window()).settings.customColours.fill(kGreen);
  std::array<TColour, 16> changed{};
  changed.fill(kBlue);
  host->CommonDialogsScript().CancelNextChooseColour(changed);
  host->CommonDialogsScript().AnswerChooseColour(kBlue, changed);
  RunPageSetup([](HeadlessDialog& d) {
    d.Press(106);
    d.Press(106);
  });
  const auto& requests = host->CommonDialogsScript().ColourRequests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.owner, "PAGE_SETUP");
    EXPECT_EQ(r.initial, colours::kBlack);
    for (const TColour& c : r.custom) EXPECT_EQ(c, colours::kWhite);
  }
  EXPECT_EQ(Layout().printLineColour, kBlue);
  EXPECT_EQ(Layout().printTextColour, colours::kBlack);
  for (const TColour& c : StateOf(window()).settings.customColours)
    EXPECT_EQ(c, kGreen) << "the graph's own colours stay";
}

}  // namespace
}  // namespace galvo::testing
