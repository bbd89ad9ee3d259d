/*
 * Checks that unsaved points are given up only after the user agrees, whether by New, Exit or the
 * close box, and that window activation, help and the About box repaint when they should. The
 * fixture starts the program and puts three unsaved points on screen; the tests that need no
 * points use AppTest directly. An answer or dialog script is queued before the command that needs
 * it, because the box is answered while the command runs.
 */
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

class DiscardTest : public AppTest {
 protected:
  void SetUp() override {
    StartApp();
    PutUnsavedPoints();
  }
  // Unsaved points on screen, as a run leaves them, from a file once saved.
  void PutUnsavedPoints() {
    // Cleared first, so a repeated call leaves three points again instead of adding to the old
    // ones.
    PointsOf(window()).Clear();
    for (int i = 0; i < 3; ++i)
      PointsOf(window()).Append({*Real48::FromValue(i * 0.01L), *Real48::FromValue(0.1L * i)});
    FilesOf(window()).modified = true;
    FilesOf(window()).untitled = false;
    FilesOf(window()).fileTitle = "old.gvt";
    // The title is set last, from the file name just stored, so that the tests can look for
    // "old.gvt" in it.
    window().SetWindowTitle();
  }
  bool PointsKept() { return PointsOf(window()).size() == 3 && FilesOf(window()).modified; }
};

struct DiscardCase {
  int answer;
  bool discarded;
};

// Yes saves first: with no file written (the Save-as dialog cancelled, or no
// save possible) the points stay, as with Cancel.
constexpr DiscardCase kCases[] = {
    {mb::kIdNo, true},
    {mb::kIdCancel, false},
    {mb::kIdYes, false},
};

TEST_F(DiscardTest, NewAsksFirst) {
  for (const auto& c : kCases) {
    // The row answered with No empties the window, so each row starts from fresh points.
    PutUnsavedPoints();
    host->AnswerNextMessageBox(c.answer);
    host->SendCommand(101);
    // The boxes of earlier rows stay in the list; the last one belongs to this row.
    EXPECT_EQ(host->MessageBoxes().back().text, "Data not saved. Save the file?");
    EXPECT_EQ(PointsOf(window()).empty(), c.discarded) << c.answer;
    if (c.discarded) {
      EXPECT_EQ(host->Title(), "Galvotrace");
      EXPECT_FALSE(FilesOf(window()).modified);
      EXPECT_TRUE(FilesOf(window()).untitled);
      EXPECT_TRUE(FilesOf(window()).fileTitle.empty());
    } else {
      EXPECT_TRUE(PointsKept());
      EXPECT_EQ(host->Title(), "Galvotrace - [old.gvt]");
    }
  }
}

TEST_F(DiscardTest, ExitAndTheCloseBoxAskFirst) {
  for (bool closeBox : {false, true}) {
    for (const auto& c : kCases) {
      if (c.discarded) continue;  // the window would go
      host->AnswerNextMessageBox(c.answer);
      if (closeBox)
        host->Close();
      else
        host->SendCommand(108);
      EXPECT_FALSE(host->IsDestroyed()) << c.answer;
      EXPECT_TRUE(PointsKept());
    }
  }
  // No ends the program, so it comes last, after the answers that keep the window. Exit by command
  // needs a window of its own for this and has the next test.
  host->AnswerNextMessageBox(mb::kIdNo);
  host->Close();
  EXPECT_TRUE(host->IsDestroyed());
}

TEST_F(DiscardTest, ExitWithNoAnswerEnds) {
  host->AnswerNextMessageBox(mb::kIdNo);
  host->SendCommand(108);
  EXPECT_TRUE(host->IsDestroyed());
}

TEST_F(AppTest, NothingToSaveMeansNoQuestion) {
  StartApp();
  host->SendCommand(101);
  host->Close();
  EXPECT_TRUE(host->MessageBoxes().empty());
  EXPECT_TRUE(host->IsDestroyed());
}

TEST_F(AppTest, ClickActivationRepaintsAtOnceOthersWait) {
  StartApp();
  const int paints = host->PaintCount();
  host->Activate(kActivatedOther);
  // No paint is pumped in between, so the count shows what happened within the call itself.
  EXPECT_EQ(host->PaintCount(), paints);
  host->Activate(kActivatedByClick);
  EXPECT_EQ(host->PaintCount(), paints + 1);
}

TEST_F(AppTest, HelpAndAboutDoNotBlockAndRepaint) {
  StartApp();
  const int paints = host->PaintCount();
  host->SendKey(VirtualKey::F1);
  ASSERT_EQ(host->HelpRequests().size(), 1u);
  EXPECT_EQ(host->HelpRequests()[0], "galvtrac.hlp");
  EXPECT_EQ(host->PaintCount(), paints + 1);

  host->ScriptDialog("ABOUT", [](HeadlessDialog& d) { d.Press(1); });
  host->SendCommand(703);
  ASSERT_EQ(host->DialogLog().size(), 1u);
  EXPECT_EQ(host->DialogLog()[0].name, "ABOUT");
  // The result is the number of the button the script pressed.
  EXPECT_EQ(host->DialogLog()[0].result, 1);
  EXPECT_EQ(host->PaintCount(), paints + 2);
}

}  // namespace
}  // namespace galvo::testing
