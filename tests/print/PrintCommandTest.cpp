// Print on the headless main window (command 106 from F5, the menu and the
// "Print" button): the print dialog and its kept record, what the window
// shows while the page is made, the Selection range remembered, failures
// told, and Page setup feeding the next print.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/SettingsRecord.h"
#include "platform/MessageBox.h"
#include "print/PrintExperiment.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"
#include "support/PrintScene.h"

namespace galvo::testing {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// The default frame at the headless printer's 100 pixels per inch.
constexpr TRect kFrame100{79, 39, 709, 984};

class PrintCommandTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }
  HeadlessCommonDialogs& Dialogs() { return host->CommonDialogsScript(); }
  const THeadlessPrintRecord& LastJob() { return *Dialogs().PrintRequests().back(); }
  std::string ActivityField() { return host->ChildText(ids::kActivityField); }
};

TEST_F(PrintCommandTest, CancelInThePrintDialogDoesNothingElse) {
  host->SetChildText(ids::kActivityField, "ready");
  const int paints = host->PaintCount();
  const std::size_t cursors = host->CursorLog().size();
  Dialogs().CancelNextPrint();
  ASSERT_TRUE(host->SendKey(VirtualKey::F5));
  ASSERT_EQ(Dialogs().PrintRequests().size(), 1u);
  EXPECT_TRUE(LastJob().cancelled);
  EXPECT_FALSE(LastJob().unanswered);
  EXPECT_EQ(LastJob().owner, "") << "owned by the main window";
  EXPECT_TRUE(LastJob().request.offerSelection);
  EXPECT_FALSE(LastJob().request.selection);
  EXPECT_EQ(host->PaintCount(), paints);
  EXPECT_EQ(host->CursorLog().size(), cursors);
  EXPECT_EQ(ActivityField(), "ready");
  EXPECT_TRUE(host->MessageBoxes().empty());
}

// A PDF is offered beside the data file, under its name; untitled points
// offer one in the directory the program started in, never the home folder.
TEST_F(PrintCommandTest, ThePdfOfferedLiesBesideTheDataFile) {
  const auto offered = [this] {
    Dialogs().CancelNextPrint();
    host->SendKey(VirtualKey::F5);
    return LastJob().request.pdfFile;
  };
  EXPECT_EQ(offered(), (directory.path() / "print.pdf").string());

  std::filesystem::create_directory(directory.path() / "runs");
  Dialogs().AnswerSaveFile((directory.path() / "runs" / "Cell 7.gvt").string(), 1);
  host->SendCommand(cmd::kSaveAs);
  ASSERT_TRUE(host->MessageBoxes().empty());
  EXPECT_EQ(offered(), (directory.path() / "runs" / "Cell 7.pdf").string());

  // An export names no data file: the offer stays with the data file.
  Dialogs().AnswerSaveFile((directory.path() / "export.txt").string(), 2);
  host->SendCommand(cmd::kSaveAs);
  EXPECT_EQ(offered(), (directory.path() / "runs" / "Cell 7.pdf").string());

  window().New();
  EXPECT_EQ(offered(), (directory.path() / "print.pdf").string());
}

// F5, the menu item and the button all print; while the page is made the
// hourglass and "  Printing" are up and the window has been redrawn, and
// afterwards both are gone.
TEST_F(PrintCommandTest, PrintingShowsItselfAndCleansUp) {
  const std::array<std::function<bool()>, 3> ways{
      [this] { return host->SendKey(VirtualKey::F5); },
      [this] { return host->SendCommand(cmd::kPrint); },
      [this] { return host->ClickButton(cmd::kPrint); },
  };
  for (std::size_t i = 0; i < ways.size(); ++i) {
    std::string fieldAtStart;
    Cursor cursorAtStart = Cursor::Arrow;
    int paintsAtStart = 0;
    int eventRoundsAtStart = 0;
    const int paintsBefore = host->PaintCount();
    const int eventRoundsBefore = host->ProcessEventsCalls();
    THeadlessPrinter printer;
    printer.onEscape = [&](const std::string& call) {
      if (call.rfind("StartDoc", 0) != 0) return;
      fieldAtStart = ActivityField();
      cursorAtStart = host->CurrentCursor();
      paintsAtStart = host->PaintCount();
      eventRoundsAtStart = host->ProcessEventsCalls();
    };
    Dialogs().AnswerPrint(printer);
    ASSERT_TRUE(ways[i]()) << i;
    EXPECT_EQ(LastJob().calls,
              (std::vector<std::string>{"StartDoc Galvotrace", "SelectFont Times New Roman", "EndPage", "EndDoc"}))
        << i;
    EXPECT_TRUE(LastJob().ended) << i;
    EXPECT_EQ(fieldAtStart, "  Printing") << i;
    EXPECT_EQ(cursorAtStart, Cursor::Busy) << i;
    EXPECT_EQ(paintsAtStart, paintsBefore + 1) << i;
    EXPECT_EQ(eventRoundsAtStart, eventRoundsBefore + 1) << "the screen shows \"Printing\" before the job " << i;
    EXPECT_EQ(ActivityField(), "") << i;
    EXPECT_EQ(host->CurrentCursor(), Cursor::Arrow) << i;
    EXPECT_TRUE(host->MessageBoxes().empty()) << i;
    const PixelBuffer& page = LastJob().pages.at(0);
    EXPECT_EQ(page.at(kFrame100.left, kFrame100.top), kBlack) << i;
    EXPECT_EQ(page.at(kFrame100.right - 1, kFrame100.bottom - 1), kBlack) << i;
  }
  EXPECT_EQ(Dialogs().PrintRequests().size(), 3u);
}

// A page printed to a file is told with the file's full name; a job that
// failed is told as a failure only, and a printer gets no box.
TEST_F(PrintCommandTest, APagePrintedToAFileSaysWhereItWent) {
  struct Case {
    const char* name;
    std::string outputFile;
    bool fail;
    const char* box;  // none: nullptr
  };
  const Case cases[] = {
      {"printer", "", false, nullptr},
      {"PDF", "/home/lab/M\xC3\xBCller run.pdf", false,
       "The page was printed to the file\n/home/lab/M\xFCller run.pdf"},
      {"failed PDF", "/home/lab/run.pdf", true, "reason"},
  };
  for (const Case& c : cases) {
    THeadlessPrinter printer;
    printer.outputFile = c.outputFile;
    printer.failEndDoc = c.fail;
    printer.failureText = "reason";
    const std::size_t boxes = host->MessageBoxes().size();
    Dialogs().AnswerPrint(printer);
    ASSERT_TRUE(host->SendKey(VirtualKey::F5)) << c.name;
    if (!c.box) {
      EXPECT_EQ(host->MessageBoxes().size(), boxes) << c.name;
      continue;
    }
    ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << c.name;
    const THeadlessMessageBox& box = host->MessageBoxes().back();
    EXPECT_EQ(box.caption, "Galvotrace") << c.name;
    if (c.fail) {
      EXPECT_EQ(box.text.find("printed to the file"), std::string::npos) << c.name;
      EXPECT_NE(box.text.find(c.box), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(box.text, c.box) << c.name;
      EXPECT_EQ(box.style, 64) << c.name;
    }
  }
}

// The print dialog record lives as long as the window: a Selection choice
// stays in its flags and is preselected the next time.
TEST_F(PrintCommandTest, TheSelectionChoiceStaysPreselected) {
  const std::uint32_t initialFlags =
      TPrintSetupRecord::kReturnDc | TPrintSetupRecord::kNoPageNums | TPrintSetupRecord::kHidePrintToFile;
  EXPECT_EQ(StateOf(window()).printSetup.Flags(), initialFlags);
  EXPECT_EQ(StateOf(window()).printSetup.bytes[0], 52);

  struct Step {
    std::optional<bool> chosen;  // what the user leaves chosen; none: as preselected
    bool cancel;
    bool preselected;  // what the dialog showed
    bool curveOnly;    // what the page had
  };
  const Step steps[] = {
      {true, false, false, true},  {std::nullopt, false, true, true},
      {false, true, true, false},  // cancelled: the record stays as it was
      {false, false, true, false}, {std::nullopt, false, false, false},
  };
  for (const Step& s : steps) {
    THeadlessPrinter printer;
    printer.selection = s.chosen;
    if (s.cancel) {
      Dialogs().CancelNextPrint();
    } else {
      Dialogs().AnswerPrint(printer);
    }
    ASSERT_TRUE(host->SendKey(VirtualKey::F5));
    EXPECT_EQ(LastJob().request.selection, s.preselected);
    if (s.cancel) continue;
    const bool hasFrame = LastJob().pages.at(0).at(kFrame100.left, kFrame100.top) == kBlack;
    EXPECT_EQ(hasFrame, !s.curveOnly);
    EXPECT_EQ((StateOf(window()).printSetup.Flags() & TPrintSetupRecord::kSelection) != 0, s.curveOnly);
  }
  EXPECT_EQ(StateOf(window()).printSetup.Flags() & ~TPrintSetupRecord::kSelection, initialFlags);
}

// Every way a job can fail is told in a box after the hourglass and the
// status text are gone; a job that did not end is abandoned.
TEST_F(PrintCommandTest, FailuresAreToldAndEverythingIsRestored) {
  struct Case {
    const char* name;
    void (*arrange)(THeadlessPrinter&, TPrintLayout&);
    const char* message;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"start",
       [](THeadlessPrinter& p, TPrintLayout&) {
         p.failStartDoc = true;
         p.failureText = "No printer.";
       },
       "The printer could not start the document; nothing was printed.\nNo printer.",
       {"StartDoc Galvotrace"}},
      {"page",
       [](THeadlessPrinter& p, TPrintLayout&) { p.failEndPage = true; },
       "The printer could not finish the page; the document was abandoned.",
       {"StartDoc Galvotrace", "SelectFont Times New Roman", "EndPage"}},
      {"document",
       [](THeadlessPrinter& p, TPrintLayout&) {
         p.failEndDoc = true;
         p.failureText = "Disk full.";
       },
       "The printer could not finish the document; it may be incomplete.\nDisk full.",
       {"StartDoc Galvotrace", "SelectFont Times New Roman", "EndPage", "EndDoc"}},
      {"far margin",
       [](THeadlessPrinter&, TPrintLayout& l) { l.topMargin = *Real48::FromValue(900.0L); },
       "Cannot print: the frame and its margins of Page setup reach beyond the printer's coordinates (at most "
       "832 cm from the page's corner at 100 pixels per inch). Make them smaller in Page setup.",
       {}},
      {"no width",
       [](THeadlessPrinter&, TPrintLayout& l) { l.frameWidth = Real48{}; },
       "Cannot print: the frame of Page setup has no width or height on this printer. Make it at least 1 cm wide "
       "and high in Page setup.",
       {}},
  };
  for (const Case& c : cases) {
    StateOf(window()).settings = TSettingsRecord::Default();
    THeadlessPrinter printer;
    c.arrange(printer, StateOf(window()).settings.printLayout);
    Dialogs().AnswerPrint(printer);
    const std::size_t boxes = host->MessageBoxes().size();
    ASSERT_TRUE(host->SendKey(VirtualKey::F5)) << c.name;
    EXPECT_EQ(LastJob().calls, c.calls) << c.name;
    EXPECT_FALSE(LastJob().ended) << c.name;
    EXPECT_TRUE(LastJob().abandoned) << c.name;
    ASSERT_EQ(host->MessageBoxes().size(), boxes + 1) << c.name;
    const THeadlessMessageBox& box = host->MessageBoxes().back();
    EXPECT_EQ(box.text, c.message) << c.name;
    EXPECT_EQ(box.caption, "Galvotrace") << c.name;
    EXPECT_EQ(box.style, mb::kOkExclamation) << c.name;
    EXPECT_EQ(ActivityField(), "") << c.name;
    EXPECT_EQ(host->CurrentCursor(), Cursor::Arrow) << c.name;
    ASSERT_GE(host->CursorLog().size(), 2u);
    EXPECT_EQ(host->CursorLog()[host->CursorLog().size() - 2], Cursor::Busy) << c.name;
  }
}

// What Page setup confirms, the next print uses: a 10 cm wide frame ends
// at R(12 cm * 100 / 2.54) = 472, in the new line colour.
TEST_F(PrintCommandTest, PageSetupChangesTheNextPrint) {
  PointsOf(window()).Append({*Real48::FromValue(40.0L), *Real48::FromValue(0.0L)});
  PointsOf(window()).Append({*Real48::FromValue(60.0L), *Real48::FromValue(0.5L)});
  host->ScriptDialog("PAGE_SETUP", [](HeadlessDialog& d) {
    d.Type(101, "10");
    d.Press(106);
    d.Press(1);
  });
  Dialogs().AnswerChooseColour(TColour::Rgb(0, 128, 0));
  ASSERT_TRUE(host->SendCommand(cmd::kPageSetup));
  Dialogs().AnswerPrint();
  ASSERT_TRUE(host->SendKey(VirtualKey::F5));
  const PixelBuffer& page = LastJob().pages.at(0);
  EXPECT_EQ(page.at(471, 500), kBlack);
  EXPECT_EQ(page.at(472, 500), kWhite);
  EXPECT_EQ(page.at(708, 500), kWhite);
  // x = 79 + R(3.93 * 40) = 236, y = 984 - R(236.25) = 748.
  EXPECT_EQ(page.at(236, 748), TColour::Rgb(0, 128, 0).Argb());
}

// Printing reads the experiment and changes nothing in it.
TEST_F(PrintCommandTest, PrintingChangesNothing) {
  TMainWindow& w = window();
  PointsOf(w).Append({*Real48::FromValue(1.0L), *Real48::FromValue(0.1L)});
  FilesOf(w).modified = true;
  FilesOf(w).untitled = false;
  FilesOf(w).fileTitle = "RUN7.GVT";
  const TMeasurementRecord record = CurrentOf(w).record;
  std::array<std::uint8_t, TSettingsRecord::kSize> before{}, after{};
  StateOf(w).settings.WriteTo(before);
  Dialogs().AnswerPrint();
  ASSERT_TRUE(host->SendKey(VirtualKey::F5));
  StateOf(w).settings.WriteTo(after);
  EXPECT_EQ(before, after);
  EXPECT_EQ(CurrentOf(w).record, record);
  EXPECT_TRUE(FilesOf(w).modified);
  EXPECT_EQ(PointsOf(w).size(), 1u);
}

}  // namespace
}  // namespace galvo::testing
