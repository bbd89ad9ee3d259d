// The graph setup dialog on the headless main window (command 604): its
// controls, the partition check, the colour choosers and the preview pixels.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "graph/GraphSetupDialog.h"
#include "platform/MessageBox.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

// Every test registers a script for the modal GRAPH_SETUP dialog and then sends command 604, which
// opens the dialog and runs the script. The script works the controls and copies what it sees into
// locals of the test, which are checked once the command has returned. ExpectPreview reads the
// dialog's pixels after it has closed, while Settings and StateOf show what reached the
// application. Scripts and colour chooser answers must be queued before the command, since nothing
// can be supplied while it runs.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGrey = 0xFF808080u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kButtonFace = 0xFFC0C0C0u;
constexpr TColour kBlue = TColour::Rgb(0, 0, 255);
constexpr TColour kYellow = TColour::Rgb(255, 255, 0);

// The preview's sine, vertex i, as the dialog is to draw it.
int CurveY(int i) { return 83 - static_cast<int>(std::nearbyint(30.0 * std::sin(i / 15.0))); }

// The defaults describe the preview of untouched settings, so {} stands for red on white with
// dotted marks. Tests fill the members by position; as line and background have the same type,
// exchanging them would still compile and silently swap the colours.
struct PreviewLook {
  std::uint32_t line = kRed;
  std::uint32_t background = kWhite;
  bool marks = true;  // grey dotted marks
};

void ExpectPreview(const PixelBuffer& p, const PreviewLook& look) {
  // The outline covers columns 136 to 233 and rows 38 to 127, both ends included. That leaves an
  // interior of 96 columns (137 to 232) by 88 rows (39 to 126), on which the loops below rely.
  for (auto [x, y] : {std::pair{136, 38}, {233, 38}, {136, 127}, {233, 127}, {185, 38}, {136, 90}})
    EXPECT_EQ(p.at(x, y), kBlack) << x << "," << y;
  EXPECT_EQ(p.at(234, 60), kButtonFace) << "nothing right of the frame";
  EXPECT_EQ(p.at(140, 45), look.background);
  // Every vertex of the sine but the last, whose pixel a line leaves out.
  for (int i = 0; i <= 95; ++i) EXPECT_EQ(p.at(137 + i, CurveY(i)), look.line) << "vertex " << i;

  if (look.marks) {
    // Dots light every other pixel from the start of each line; the gaps
    // show the background. Clear of the curve and the crossing lines:
    for (int x = 186; x <= 208; ++x) EXPECT_EQ(p.at(x, 61), (x - 137) % 2 == 0 ? kGrey : look.background) << x;
    // Column 161 is 24 pixels into the 96. The sine peaks at row 83 - 30 = 53, so stopping at row
    // 50 keeps the check above it.
    for (int y = 39; y <= 50; ++y) EXPECT_EQ(p.at(161, y), (y - 39) % 2 == 0 ? kGrey : look.background) << y;
  } else {
    // Counts the line-coloured pixels over the whole interior. The curve has a vertex in each of
    // the 96 columns, so fewer than 96 hits would mean it is broken; steep parts may add more.
    int curve = 0;
    for (int y = 39; y <= 126; ++y)
      for (int x = 137; x <= 232; ++x) {
        const std::uint32_t c = p.at(x, y);
        curve += c == look.line;
        // A failure here leaves only this helper, not the test that called it, so the caller's
        // later checks still run.
        ASSERT_TRUE(c == look.line || c == look.background) << x << "," << y;
      }
    EXPECT_GE(curve, 96);
  }
}

class GraphSetupTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }
  TSettingsRecord& Settings() { return StateOf(window()).settings; }
  // A pixel inside the graph rectangle, clear of grid and zero lines.
  std::uint32_t GraphInterior() { return host->Pixels().at(75, 75); }
};

TEST_F(GraphSetupTest, OpensOnTheSettingsAndDrawsThePreviewWhenTheTimerFires) {
  bool checks[4] = {};
  std::string partition;
  int interval = 0;
  std::uint32_t beforeTimer = 0;
  bool timerStopped = false;
  // The lambda captures by reference and runs inside SendCommand, so the locals above must outlive
  // that call and hold their final values only after it.
  host->ScriptDialog("GRAPH_SETUP", [&](HeadlessDialog& d) {
    partition = d.GetText(101);
    for (int i = 0; i < 4; ++i) checks[i] = d.IsChecked(103 + i);
    interval = d.TimerInterval(kGraphSetupPreviewTimer);
    beforeTimer = d.Pixels().at(140, 45);
    // The pixel is sampled before this call and the preview is checked after it, which ties the
    // drawing to the timer and not to the opening of the dialog.
    d.FireTimer(kGraphSetupPreviewTimer);
    timerStopped = !d.TimerRunning(kGraphSetupPreviewTimer);
    d.Press(1);
  });
  const TSettingsRecord before = Settings();
  host->SendCommand(604);

  EXPECT_EQ(partition, "10");
  EXPECT_FALSE(checks[0]);
  EXPECT_TRUE(checks[1]) << "dots";
  EXPECT_FALSE(checks[2]);
  EXPECT_FALSE(checks[3]);
  EXPECT_EQ(interval, 500);
  EXPECT_EQ(beforeTimer, kButtonFace) << "no preview before the timer";
  EXPECT_TRUE(timerStopped) << "the timer fires once";
  ExpectPreview(host->DialogPixels(), {});
  EXPECT_EQ(Settings(), before);
}

TEST_F(GraphSetupTest, NoneLeavesOnlyTheCurveAndTheFrame) {
  bool checks[4] = {};
  host->ScriptDialog("GRAPH_SETUP", [&](HeadlessDialog& d) {
    // This script never fires the timer, yet a finished preview is expected at the end. Choosing
    // solid first makes sure there are marks for the second press to remove.
    d.Press(106);  // solid first, then none: the marks go again
    d.Press(103);
    for (int i = 0; i < 4; ++i) checks[i] = d.IsChecked(103 + i);
    d.Press(1);
  });
  host->SendCommand(604);
  EXPECT_TRUE(checks[0]);
  EXPECT_FALSE(checks[1] || checks[2] || checks[3]);
  ExpectPreview(host->DialogPixels(), {kRed, kWhite, false});
  EXPECT_EQ(Settings().markType.Get(), 5);
}

TEST_F(GraphSetupTest, PartitionOutside2To255OrNoNumberIsRefused) {
  struct Case {
    const char* typed;
    // Zero can double as the refusal flag because it lies outside the accepted range and so is
    // never a stored result.
    int stored;  // 0: refused
  };
  // The text must be a number as a whole: "12x" is refused and not read as 12. A leading blank, a
  // plus sign and the hexadecimal prefix $ are accepted, so "$FF" gives 255, the upper limit.
  const Case cases[] = {{"1", 0}, {"256", 0},   {"abc", 0},  {"", 0},      {"-5", 0}, {"12x", 0},
                        {"2", 2}, {"255", 255}, {" 12", 12}, {"$FF", 255}, {"+7", 7}};
  for (const Case& c : cases) {
    // No case types 10, so starting each one from it tells a refusal, which keeps 10, from a value
    // that was stored.
    Settings().axisPartition.Set(10);
    bool open = false;
    host->ScriptDialog("GRAPH_SETUP", [&](HeadlessDialog& d) {
      d.Type(101, c.typed);
      d.Press(1);
      open = !d.Ended();
      // A refused OK leaves the dialog open, so the script has to end it with Cancel before the
      // command can return.
      if (open) d.Press(2);
    });
    // The list of boxes grows over all cases, so each case compares with the count taken just
    // before its own command.
    const std::size_t boxes = host->MessageBoxes().size();
    host->SendCommand(604);
    EXPECT_EQ(Settings().axisPartition.Get(), c.stored ? c.stored : 10) << c.typed;
    EXPECT_EQ(open, c.stored == 0) << c.typed;
    if (c.stored == 0) {
      ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << c.typed;
      const THeadlessMessageBox& b = host->MessageBoxes().back();
      EXPECT_EQ(b.text, "Invalid value of parts");
      EXPECT_EQ(b.caption, "Graph setup");
      EXPECT_EQ(b.style, 48);
      EXPECT_EQ(b.dialog, "GRAPH_SETUP");
    } else {
      EXPECT_EQ(host->MessageBoxes().size(), boxes) << c.typed;
    }
  }
}

TEST_F(GraphSetupTest, ColourChangedThenCancelKeepsTheOldColoursButRebuildsAndRepaints) {
  // A changed copy of the custom colours is handed back by the chooser. Comparing the settings
  // with their earlier state then shows that Cancel drops this list as well as the blue.
  std::array<TColour, 16> custom = Settings().customColours;
  custom[3] = kBlue;
  host->CommonDialogsScript().AnswerChooseColour(kBlue, custom);
  host->ScriptDialog("GRAPH_SETUP", [](HeadlessDialog& d) {
    d.Press(107);
    d.Press(2);
  });
  const TSettingsRecord before = Settings();
  // With the pen already red, the check after the command would pass even if nothing rebuilt it.
  // Yellow makes the return to the settings' red visible.
  StateOf(window()).curvePen.colour = kYellow;  // a pen out of step with the settings
  const int paints = host->PaintCount();
  host->SendCommand(604);

  ASSERT_EQ(host->CommonDialogsScript().ColourRequests().size(), 1u);
  const THeadlessColourRequest& request = host->CommonDialogsScript().ColourRequests()[0];
  EXPECT_EQ(request.owner, "GRAPH_SETUP");
  EXPECT_EQ(request.initial, colours::kRed);
  EXPECT_EQ(request.custom, before.customColours);
  // The preview shows the blue that was chosen although Cancel keeps it out of the settings.
  ExpectPreview(host->DialogPixels(), {kBlue.Argb(), kWhite, true});

  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(StateOf(window()).curvePen.colour, colours::kRed);
  EXPECT_EQ(host->PaintCount(), paints + 1);
}

TEST_F(GraphSetupTest, ColoursAndCustomColoursChosenAreKeptAfterOk) {
  std::array<TColour, 16> custom = Settings().customColours;
  custom[0] = kYellow;
  // The answers are used up in the order queued, so these three lines must match the order of the
  // presses below: 109, 108, 107.
  host->CommonDialogsScript().AnswerChooseColour(kYellow);     // background
  host->CommonDialogsScript().CancelNextChooseColour(custom);  // mark: cancelled, custom kept
  host->CommonDialogsScript().AnswerChooseColour(kBlue);       // line
  host->ScriptDialog("GRAPH_SETUP", [](HeadlessDialog& d) {
    d.Press(109);
    d.Press(108);
    d.Press(107);
    d.Press(1);
  });
  host->SendCommand(604);

  const auto& requests = host->CommonDialogsScript().ColourRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].initial, colours::kWhite);
  EXPECT_EQ(requests[1].initial, colours::kGrey);
  EXPECT_EQ(requests[2].custom, custom) << "the chooser's custom colours go on to the next chooser";
  ExpectPreview(host->DialogPixels(), {kBlue.Argb(), kYellow.Argb(), true});

  EXPECT_EQ(Settings().backgroundColour, kYellow);
  EXPECT_EQ(Settings().markColour, colours::kGrey);
  EXPECT_EQ(Settings().lineColour, kBlue);
  // The list came from the chooser that was cancelled, and it still reaches the settings because
  // the dialog itself ended with OK.
  EXPECT_EQ(Settings().customColours, custom);
  EXPECT_EQ(StateOf(window()).curvePen.colour, kBlue);
  EXPECT_EQ(GraphInterior(), kYellow.Argb()) << "the graph is redrawn in the new background";
}

}  // namespace
}  // namespace galvo::testing
