// The description dialog on the headless main window (command 203).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TextExport.h"
#include "platform/MessageBox.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

class DescriptionTest : public AppTest {
 protected:
  void SetUp() override {
    StartApp();
    // Only the current record is written here, not the configuration's copy of the method. When
    // the two are equal later, closing the dialog must have carried the lines over.
    for (int k = 0; k < 10; ++k)
      CurrentOf(window()).record.description[static_cast<std::size_t>(k)].Set("line " + std::to_string(k));
  }
  // The index is looked up at each call, so this follows whichever method is current at that
  // moment.
  const TMeasurementRecord& Method() {
    return StateOf(window()).config.methods[StateOf(window()).config.currentMethodIndex];
  }
};

TEST_F(DescriptionTest, OkReplacesTheLinesAndTheMethodCarriesThem) {
  std::string shown[10];
  // The script is only stored here and runs when the key below opens the dialog. It captures by
  // reference, so the array it fills has to outlive that key press.
  host->ScriptDialog("DESCRIPTION_0", [&](HeadlessDialog& d) {
    for (int k = 0; k < 10; ++k) shown[k] = d.GetText(101 + k);
    d.Type(101, "");               // an emptied date stays empty
    d.Type(103, "Cell \xE9tude");  // Windows-1252 bytes, as the host hands them over
    d.Type(104, "Operator B");
    // A host that lets more through than the field's limit: the line keeps 63.
    d.SetText(110, std::string(70, 'w'));
    d.Press(1);
  });
  // Counted just before the command, so the difference of one below belongs to the dialog alone.
  const int paints = host->PaintCount();
  host->SendKey(VirtualKey::D);

  for (int k = 0; k < 10; ++k) EXPECT_EQ(shown[k], "line " + std::to_string(k));
  const auto& lines = CurrentOf(window()).record.description;
  EXPECT_EQ(lines[0].Get(), "");
  EXPECT_EQ(lines[1].Get(), "line 1");
  EXPECT_EQ(lines[2].Get(), "Cell \xE9tude");
  EXPECT_EQ(lines[3].Get(), "Operator B");
  EXPECT_EQ(lines[9].Get(), std::string(63, 'w'));
  EXPECT_EQ(Method(), CurrentOf(window()).record);
  EXPECT_EQ(host->PaintCount(), paints + 1);

  const std::string text = FormatTextExport(CurrentOf(window()).record, PointsOf(window()),
                                            CurrentOf(window()).timeScale, CurrentOf(window()).potentialScale);
  // An emptied date still leaves its label in the export, with nothing between the label's space
  // and the line end.
  EXPECT_NE(text.find("\r\nDate: \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nName: Cell \xE9tude\r\nOperator: Operator B\r\n"), std::string::npos);
}

TEST_F(DescriptionTest, CancelKeepsTheLinesButStillStoresAndRepaints) {
  // Taken once, before both ways of cancelling, so the second pass also shows that the first left
  // nothing behind.
  const TMeasurementRecord before = CurrentOf(window()).record;
  for (bool escape : {false, true}) {
    host->ScriptDialog("DESCRIPTION_0", [escape](HeadlessDialog& d) {
      d.Type(101, "changed");
      escape ? d.PressEscape() : d.Press(2);
    });
    const int paints = host->PaintCount();
    host->ClickButton(203);
    EXPECT_EQ(CurrentOf(window()).record, before);
    EXPECT_EQ(Method(), before) << "the method mirrors the record even after Cancel";
    EXPECT_EQ(host->PaintCount(), paints + 1);
  }
}

// A character the file cannot hold is named before the dialog closes; the
// user chooses between '?' in its place and going back to the field.
TEST_F(DescriptionTest, CharactersTheFileCannotHoldAreNamedBeforeTheDialogCloses) {
  struct Case {
    const char* name;
    int answer;      // to the box
    bool stillOpen;  // after the box
  };
  for (const Case c : {Case{"OK writes '?'", mb::kIdOk, false}, Case{"Cancel goes back", mb::kIdCancel, true}}) {
    // Read anew for each case, because the OK case changes the record that the Cancel case must
    // then keep.
    const TMeasurementRecord before = CurrentOf(window()).record;
    std::vector<THeadlessMessageBox> boxes;
    bool open = false;
    host->ScriptDialog("DESCRIPTION_0", [&](HeadlessDialog& d) {
      d.TypeUtf8(105, "\u03C4 = 2 s \u2248 t\u00B2");
      d.TypeUtf8(103, "Cell \u00E9tude");  // held: no word about it
      d.TypeUtf8(108, "\u0394E \u2248 5 mV");
      // The answer has to be queued before OK is pressed, since the box comes up during that
      // press.
      d.AnswerNextMessageBox(c.answer);
      d.Press(1);
      boxes = d.MessageBoxes();
      open = !d.Ended();
      // After the box's Cancel the dialog is still open with the typed text in its fields. The
      // script leaves it through the dialog's own Cancel, which is why the record must equal the
      // earlier one.
      if (open) d.Press(2);
    });
    host->SendKey(VirtualKey::D);

    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].caption, "Measurement description") << c.name;
    EXPECT_EQ(boxes[0].style, 49) << c.name;
    EXPECT_EQ(boxes[0].text,
              "These characters cannot be kept in the data file, the text export and the printed page; they will be "
              "written as \"?\":\nLine 5: U+03C4 U+2248\nLine 8: U+0394 U+2248\n\nOK writes them as \"?\", Cancel "
              "returns to the description.")
        << c.name;
    EXPECT_EQ(open, c.stillOpen) << c.name;
    const auto& lines = CurrentOf(window()).record.description;
    if (c.stillOpen) {
      EXPECT_EQ(CurrentOf(window()).record, before) << c.name;
    } else {
      // Each character that cannot be held becomes one "?", and the rest of the line stays in
      // place.
      EXPECT_EQ(lines[4].Get(), "? = 2 s ? t\xB2");
      EXPECT_EQ(lines[2].Get(), "Cell \xE9tude");
      EXPECT_EQ(lines[7].Get(), "?E ? 5 mV");
    }
  }

  // Lines the code page holds close the dialog without a box.
  std::size_t boxCount = 1;
  // The count starts at 1 so that the check for 0 also fails if the script never runs.
  host->ScriptDialog("DESCRIPTION_0", [&](HeadlessDialog& d) {
    d.TypeUtf8(105, "tau = 2 s, \u00B5A \u20AC");
    d.Press(1);
    boxCount = d.MessageBoxes().size();
  });
  host->SendKey(VirtualKey::D);
  EXPECT_EQ(boxCount, 0u);
  // The literal is split after \xB5 because a hex escape takes every hex digit that follows, and
  // the "A" of the unit would be read as part of it.
  EXPECT_EQ(CurrentOf(window()).record.description[4].Get(),
            "tau = 2 s, \xB5"
            "A \x80");
}

}  // namespace
}  // namespace galvo::testing
