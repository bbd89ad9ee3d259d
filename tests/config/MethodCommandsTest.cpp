// The "&Methods" menu: inserting, choosing and deleting stored methods.

#include <gtest/gtest.h>

#include "config/MethodMenu.h"
#include "platform/MessageBox.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

// Replays menu commands and scripted dialogs against a freshly started application, then compares
// three views of the same state: the menu items, the configuration's method slots and the current
// record. The storage order is the reverse of the menu order: slot 0 holds the newest method while
// menu number 0 is the oldest, so menu number n stands for slot lastMethodIndex - n. Do turns each
// Step into a command, and Labels and Checked read the menu back. An application starts with the
// single method Standard, which the expected lists count on.
constexpr int kMethodsPopup = 4;

enum class Act { Insert, CancelInsert, Choose, Delete, CancelDelete };
struct Step {
  Act act;
  std::string text;  // the typed name or number; for Choose the menu number
};

class MethodCommandsTest : public AppTest {
 protected:
  void SetUp() override { StartApp(); }

  void Do(const Step& s) {
    switch (s.act) {
      case Act::Insert:
      case Act::CancelInsert:
        // The script has to be in place before the command is sent, because the command is what
        // opens the dialog. The step is captured by copy, so the callback does not depend on the
        // caller's object.
        host->ScriptDialog("METHOD_INSERT", [s](HeadlessDialog& d) {
          d.Type(101, s.text);
          d.Press(s.act == Act::Insert ? 1 : 2);
        });
        host->SendCommand(501);
        // Each new method carries its name in its record, as an edit of the
        // description would, so the current record tells which method it is.
        if (s.act == Act::Insert) {
          // Done only after a confirmed insert. After a cancelled one the current record still
          // belongs to the previous method, and the name would be written into that method
          // instead.
          CurrentOf(window()).record.description[2].Set(s.text);
          window().StoreRecordInMethod();
        }
        break;
      case Act::Choose: {
        // The typed menu number is turned into a slot. With Standard, A and B present the last
        // index is 2, so "0" sends the command of slot 2, which is Standard. The text must be a
        // plain number here, since std::stoi throws otherwise.
        const int n = StateOf(window()).config.lastMethodIndex;
        host->SendCommand(MethodCommand(n - std::stoi(s.text)));
        break;
      }
      case Act::Delete:
      case Act::CancelDelete:
        host->ScriptDialog("METHOD_DELETE", [s](HeadlessDialog& d) {
          d.Type(101, s.text);
          d.Press(s.act == Act::Delete ? 1 : 2);
        });
        host->SendCommand(502);
        break;
    }
  }

  // The method items from top to bottom.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (int id : host->MenuItemIds(kMethodsPopup))
      if (id >= kFirstMethodCommand && id <= kLastMethodCommand) labels.push_back(host->MenuItemText(id));
    return labels;
  }
  std::vector<std::string> Checked() const {
    // Returns a list rather than one label, so that no check mark or a second one fails the
    // comparison as well as a wrong one.
    std::vector<std::string> checked;
    for (int id : host->MenuItemIds(kMethodsPopup))
      if (id >= kFirstMethodCommand && id <= kLastMethodCommand && host->IsChecked(id))
        checked.push_back(host->MenuItemText(id));
    return checked;
  }
};

TEST_F(MethodCommandsTest, InsertChooseAndDeleteKeepTheMenuAndTheCurrentMethodInStep) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> labels;
    std::string checked;
    std::string current;  // the name carried by the current record
  };
  // Worked through for "the slot below moves under the index": after both inserts the slots are B,
  // A, Standard. Choosing "1" makes slot 1 (A) current, and deleting "2" removes slot 0 (B). The
  // slots are then A, Standard, so index 1 now means Standard, which is checked and loaded. In the
  // case before it the current slot was 2, which no longer exists after the delete, and Standard
  // in slot 1 is expected as current.
  const Case cases[] = {
      {"two inserted", {{Act::Insert, "A"}, {Act::Insert, "B"}}, {"&0 - Standard", "&1 - A", "&2 - B"}, "&2 - B", "B"},
      {"the index stays and now holds Standard",
       {{Act::Insert, "A"}, {Act::Insert, "B"}, {Act::Choose, "0"}, {Act::Delete, "2"}},
       {"&0 - Standard", "&1 - A"},
       "&0 - Standard",
       ""},
      {"the newest deletes the oldest",
       {{Act::Insert, "A"}, {Act::Insert, "B"}, {Act::Delete, "0"}},
       {"&0 - A", "&1 - B"},
       "&1 - B",
       "B"},
      {"the slot below moves under the index",
       {{Act::Insert, "A"}, {Act::Insert, "B"}, {Act::Choose, "1"}, {Act::Delete, "2"}},
       {"&0 - Standard", "&1 - A"},
       "&0 - Standard",
       ""},
      {"an empty name", {{Act::Insert, ""}}, {"&0 - Standard", "&1 - "}, "&1 - ", ""},
      {"insert cancelled", {{Act::CancelInsert, "A"}}, {"&0 - Standard"}, "&0 - Standard", ""},
      {"delete cancelled", {{Act::Insert, "A"}, {Act::CancelDelete, "0"}}, {"&0 - Standard", "&1 - A"}, "&1 - A", "A"},
      {"hexadecimal number",
       {{Act::Insert, "A"}, {Act::Insert, "B"}, {Act::Delete, "$1"}},
       {"&0 - Standard", "&1 - B"},
       "&1 - B",
       "B"},
      {"signed with spaces",
       {{Act::Insert, "A"}, {Act::Insert, "B"}, {Act::Delete, "  +1"}},
       {"&0 - Standard", "&1 - B"},
       "&1 - B",
       "B"},
  };
  for (const auto& c : cases) {
    // SetUp has already started an application, so each case drops it and starts over. Otherwise
    // methods inserted by one case would appear in the labels of the next.
    app.reset();
    host.reset();
    StartApp();
    for (const Step& s : c.steps) Do(s);
    EXPECT_EQ(Labels(), c.labels) << c.what;
    EXPECT_EQ(Checked(), std::vector<std::string>{c.checked}) << c.what;
    EXPECT_EQ(CurrentOf(window()).record.description[2].Get(), c.current) << c.what;
    const TConfigRecord& config = StateOf(window()).config;
    // The last index is zero-based: two inserts leave it at 2 with three labels.
    EXPECT_EQ(config.lastMethodIndex + 1u, c.labels.size()) << c.what;
    // Compares the whole record, not just the name. It holds after an insert because Do stores its
    // edit back into the slot.
    EXPECT_EQ(CurrentOf(window()).record, config.methods[config.currentMethodIndex]) << c.what;
    // A delete must also remove the item of the slot that fell off the end.
    EXPECT_FALSE(host->HasMenuItem(MethodCommand(config.lastMethodIndex + 1))) << c.what;
    EXPECT_TRUE(host->MessageBoxes().empty()) << c.what;
  }
}

// Pins the slot order directly: each insert moves the older methods up by one, so Standard travels
// from slot 0 to slot 2 and the new method becomes current in slot 0.
TEST_F(MethodCommandsTest, TwoInsertsPutTheNewestInSlotZero) {
  Do({Act::Insert, "A"});
  Do({Act::Insert, "B"});
  const TConfigRecord& config = StateOf(window()).config;
  EXPECT_EQ(config.methodNames[0].Get(), "B");
  EXPECT_EQ(config.methodNames[1].Get(), "A");
  EXPECT_EQ(config.methodNames[2].Get(), "Standard");
  EXPECT_EQ(config.currentMethodIndex, 0);
}

TEST_F(MethodCommandsTest, TenMethodsAtMost) {
  // Standard already takes one place, so nine inserts reach the limit of ten.
  for (int i = 1; i <= 9; ++i) Do({Act::Insert, "M" + std::to_string(i)});
  EXPECT_EQ(Labels().size(), 10u);
  EXPECT_EQ(Labels().back(), "&9 - M9");
  EXPECT_TRUE(host->MessageBoxes().empty());

  const std::size_t dialogs = host->DialogLog().size();
  // Sent directly instead of through Do, because no dialog is expected and a script prepared for
  // one would have nothing to answer.
  host->SendCommand(501);
  ASSERT_EQ(host->MessageBoxes().size(), 1u);
  EXPECT_EQ(host->MessageBoxes()[0].text, "Cannot insert the method (max 10)");
  EXPECT_EQ(host->MessageBoxes()[0].style, 48);
  EXPECT_EQ(host->DialogLog().size(), dialogs) << "no dialog after the message";
  EXPECT_EQ(Labels().size(), 10u);
}

TEST_F(MethodCommandsTest, DeletingIsRefusedSilentlyForASingleMethodAndForNumbersOutOfTheMenu) {
  host->SendCommand(502);
  EXPECT_TRUE(host->DialogLog().empty()) << "a single method: no dialog";

  Do({Act::Insert, "A"});
  // The valid numbers are 0 and 1. A trailing space is refused although leading spaces are
  // accepted elsewhere, and a "$" needs digits after it.
  for (const char* text : {"x", "2", "-1", "1 ", "", "$", "1.0", "$FFFFFFFF"}) {
    Do({Act::Delete, text});
    EXPECT_EQ(Labels(), (std::vector<std::string>{"&0 - Standard", "&1 - A"})) << text;
  }
  EXPECT_TRUE(host->MessageBoxes().empty());
  // One dialog for the insert and eight for the refused deletes; the first command, sent with a
  // single method, added none.
  EXPECT_EQ(host->DialogLog().size(), 9u);
}

TEST_F(MethodCommandsTest, ChoosingAMethodAppliesItsRecord) {
  CurrentOf(window()).record.timeMax.Set("5 s");
  CurrentOf(window()).record.current.Set("3 mA");
  // Without storing, the edits would exist only in the current record and choosing the method
  // later could not bring them back.
  window().StoreRecordInMethod();
  Do({Act::Insert, "A"});
  CurrentOf(window()).record.timeMax.Set("20 s");
  CurrentOf(window()).record.current.Set("2 nA");
  window().StoreRecordInMethod();

  const int paints = host->PaintCount();
  Do({Act::Choose, "0"});
  EXPECT_EQ(CurrentOf(window()).record.timeMax.Get(), "5 s");
  // The scale is derived from the text "5 s", so this shows that choosing a method recomputes it
  // and does not merely copy the record.
  EXPECT_EQ(static_cast<double>(CurrentOf(window()).timeScale.maximum.Value()), 5.0);
  EXPECT_EQ(host->ChildText(902), "3 mA");
  EXPECT_GT(host->PaintCount(), paints);
  Do({Act::Choose, "1"});
  EXPECT_EQ(CurrentOf(window()).record.timeMax.Get(), "20 s");
  EXPECT_EQ(host->ChildText(902), "2 nA");

  // Commands of slots beyond the last method do nothing.
  const TMeasurementRecord before = CurrentOf(window()).record;
  // Two methods occupy slots 0 and 1, so slot 5 is empty. The current index stays 0, because menu
  // number 1 was chosen last and 1 - 1 = 0.
  host->SendCommand(MethodCommand(5));
  EXPECT_EQ(CurrentOf(window()).record, before);
  EXPECT_EQ(StateOf(window()).config.currentMethodIndex, 0);
}

}  // namespace
}  // namespace galvo::testing
