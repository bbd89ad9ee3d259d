// The headless window: input routing, paints, menus, message boxes.

#include <vector>

#include <gtest/gtest.h>

#include "HeadlessTestSupport.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/DialogTemplate.h"

namespace galvo::test {
namespace {

const TMenuTemplate& TestMenu() {
  static const TMenuTemplate menu{"MENU_T",
                                  {{"&File", {{101, "&New"}, {0, "", true}, {108, "E&xit"}}},
                                   {"&Methods",
                                    {{501, "&Insert method"}, {502, "&Delete method"}, {0, "", true}, {519, "Item"}}}}};
  return menu;
}

const TAcceleratorTable& TestAccelerators() {
  static const TAcceleratorTable table{"ACCEL_T", {{VirtualKey::R, 201}, {VirtualKey::F2, 102}}};
  return table;
}

const TDialogTemplate& EmptyDialog() {
  static const TDialogTemplate dialog{
      "EMPTY", "Empty", 100, 50, {{ControlKind::DefaultButton, 1, "&OK", 10, 10, 40, 14}}};
  return dialog;
}

class ClosingHandler : public DialogHandler {
 public:
  void OnInit(DialogHost&) override {}
};

class HeadlessWindowTest : public ::testing::Test {
 protected:
  HeadlessWindowTest() {
    host.SetEvents(&events);
    host.SetMenu(TestMenu());
    host.SetAccelerators(TestAccelerators());
  }
  RecordingEvents events;
  HeadlessWindowHost host{320, 200};
};

TEST_F(HeadlessWindowTest, AcceleratorKeysBecomeCommands) {
  EXPECT_TRUE(host.SendKey(VirtualKey::R));
  EXPECT_TRUE(host.SendKey(VirtualKey::F2));
  EXPECT_FALSE(host.SendKey(VirtualKey::Q));
  EXPECT_TRUE(host.SendCommand(703));
  EXPECT_EQ(events.commands, (std::vector<int>{201, 102, 703}));
}

TEST_F(HeadlessWindowTest, NoInputReachesTheWindowWhileADialogIsOpen) {
  host.CreateChild(ChildKind::PushButton, 201, {0, 22, 81, 47}, "&Run");
  bool tried = false;
  host.ScriptDialog("EMPTY", [&](HeadlessDialog& dialog) {
    tried = true;
    EXPECT_TRUE(host.InModal());
    EXPECT_FALSE(host.SendKey(VirtualKey::R));
    EXPECT_FALSE(host.SendCommand(101));
    EXPECT_FALSE(host.ClickButton(201));
    EXPECT_FALSE(host.SendMouse({MouseAction::LeftDown, 100, 100}));
    EXPECT_FALSE(host.Close());
    dialog.Press(1);
  });
  ClosingHandler handler;
  EXPECT_EQ(host.RunModal(EmptyDialog(), handler), 1);
  EXPECT_TRUE(tried);
  EXPECT_TRUE(events.commands.empty());
  EXPECT_TRUE(events.mice.empty());
  EXPECT_FALSE(host.InModal());
  EXPECT_TRUE(host.SendKey(VirtualKey::R));
  EXPECT_TRUE(host.ClickButton(201));
  EXPECT_EQ(events.commands, (std::vector<int>{201, 201}));
}

TEST_F(HeadlessWindowTest, RunDropsInputPaintsAndReportsEsc) {
  host.OnProcessEvents([&](int call) {
    EXPECT_FALSE(host.SendKey(VirtualKey::R));
    EXPECT_FALSE(host.SendMouse({MouseAction::LeftDown, 5, 5}));
    if (call == 0) host.Invalidate();
    return call == 2;
  });
  EXPECT_FALSE(host.ProcessEventsDroppingInput());
  EXPECT_EQ(events.paints, 1);  // the paint requested during the call was delivered
  EXPECT_FALSE(host.ProcessEventsDroppingInput());
  EXPECT_TRUE(host.ProcessEventsDroppingInput());
  EXPECT_EQ(host.ProcessEventsCalls(), 3);
  EXPECT_EQ(host.DroppedInputs(), 6);
  EXPECT_TRUE(events.commands.empty());
  EXPECT_TRUE(events.mice.empty());
  EXPECT_TRUE(host.SendKey(VirtualKey::R));  // after the run, keys act again
}

TEST_F(HeadlessWindowTest, PaintRequestsWaitAndRepaintNowSatisfiesThem) {
  events.onPaint = [](Surface& surface) { surface.FillRect({0, 0, 10, 10}, colours::kRed); };
  EXPECT_FALSE(host.PumpPaint());
  host.Invalidate();
  host.RepaintNow();
  EXPECT_EQ(events.paints, 1);
  EXPECT_FALSE(host.PaintPending());
  EXPECT_FALSE(host.PumpPaint());
  EXPECT_EQ(host.Pixels().at(3, 3), colours::kRed.Argb());

  host.Resize(100, 50);
  EXPECT_EQ(events.sizes.back(), (TPoint{100, 50}));
  EXPECT_EQ(host.ClientSize(), (TPoint{100, 50}));
  EXPECT_EQ(host.Pixels().at(3, 3), colours::kRed.Argb());  // kept until the paint
  EXPECT_TRUE(host.PaintPending());
  events.onPaint = nullptr;
  EXPECT_TRUE(host.PumpPaint());
  EXPECT_EQ(host.Pixels().at(3, 3), colours::kWindow.Argb());  // erased before painting
  EXPECT_EQ(host.PaintCount(), 2);
}

TEST_F(HeadlessWindowTest, MenuItemsAreInsertedRelabelledAndDeletedInPlace) {
  host.InsertMenuItem(519, 518, " ");
  host.InsertMenuItem(518, 517, " ");
  EXPECT_EQ(host.MenuItemIds(1), (std::vector<int>{501, 502, 0, 517, 518, 519}));
  host.SetMenuItemText(517, "&0 - first");
  host.CheckMenuItem(518, true);
  host.EnableMenuItem(108, false);
  EXPECT_EQ(host.MenuItemText(517), "&0 - first");
  EXPECT_TRUE(host.IsChecked(518));
  EXPECT_FALSE(host.IsChecked(519));
  EXPECT_FALSE(host.IsEnabled(108));
  EXPECT_TRUE(host.IsEnabled(101));

  host.DeleteMenuItem(518);
  EXPECT_FALSE(host.HasMenuItem(518));
  EXPECT_EQ(host.MenuItemIds(1), (std::vector<int>{501, 502, 0, 517, 519}));
  // Unknown numbers change nothing.
  host.InsertMenuItem(999, 516, "x");
  host.DeleteMenuItem(999);
  host.CheckMenuItem(0, true);
  EXPECT_EQ(host.MenuItemIds(1), (std::vector<int>{501, 502, 0, 517, 519}));
  EXPECT_EQ(host.MenuItemIds(0), (std::vector<int>{101, 0, 108}));
  EXPECT_TRUE(host.MenuItemIds(7).empty());
}

TEST_F(HeadlessWindowTest, MessageBoxesTakeQueuedAnswersInOrder) {
  host.AnswerNextMessageBox(mb::kIdNo);
  host.AnswerNextMessageBox(mb::kIdYes);
  EXPECT_EQ(host.MessageBox("Data not saved. Save the file?", "Galvotrace", mb::kYesNoCancelExclamation), mb::kIdNo);
  EXPECT_EQ(host.MessageBox("Data not saved. Save the file?", "Galvotrace", mb::kYesNoCancelExclamation), mb::kIdYes);
  // Nothing queued: an OK box is closed with OK, a question with Cancel and flagged.
  EXPECT_EQ(host.MessageBox("System not ready", "Galvotrace", mb::kOkExclamation), mb::kIdOk);
  EXPECT_EQ(host.MessageBox("Data not saved. Save the file?", "Galvotrace", mb::kYesNoCancelExclamation),
            mb::kIdCancel);

  const auto& shown = host.MessageBoxes();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[2].text, "System not ready");
  EXPECT_EQ(shown[2].caption, "Galvotrace");
  EXPECT_EQ(shown[2].style, mb::kOkExclamation);
  EXPECT_FALSE(shown[2].unanswered);
  EXPECT_TRUE(shown[3].unanswered);
  EXPECT_FALSE(shown[0].unanswered);
  EXPECT_TRUE(shown[0].dialog.empty());
}

TEST_F(HeadlessWindowTest, CloseAsksTheWindowAndDestroysOnlyWhenItAgrees) {
  events.agreeToClose = false;
  EXPECT_TRUE(host.Close());
  EXPECT_FALSE(host.IsDestroyed());
  events.agreeToClose = true;
  EXPECT_TRUE(host.Close());
  EXPECT_TRUE(host.IsDestroyed());
  EXPECT_EQ(events.closeRequests, 2);
  EXPECT_FALSE(host.SendCommand(101));
  EXPECT_TRUE(events.commands.empty());
}

TEST_F(HeadlessWindowTest, ChildrenCursorKeysHelpAndActivation) {
  host.CreateChild(ChildKind::BlackFrame, -1, {-1, -1, 91, 23}, "");
  host.CreateChild(ChildKind::StatusField, 902, {100, 3, 170, 21}, "");
  host.SetChildText(902, "1 uA");
  host.SetChildText(999, "nowhere");
  EXPECT_EQ(host.ChildText(902), "1 uA");
  EXPECT_EQ(host.ChildText(999), "");
  EXPECT_EQ(host.ChildRect(902), (TRect{100, 3, 170, 21}));
  EXPECT_FALSE(host.ChildRect(999).has_value());
  EXPECT_FALSE(host.ClickButton(902));  // a status field is no button
  EXPECT_EQ(host.Children().size(), 2u);

  host.SetCursor(Cursor::Busy);
  host.SetCursor(Cursor::Arrow);
  EXPECT_EQ(host.CursorLog(), (std::vector<Cursor>{Cursor::Busy, Cursor::Arrow}));

  EXPECT_FALSE(host.IsKeyDown(AsyncKey::Shift));
  host.SetKeyDown(AsyncKey::Shift, true);
  EXPECT_TRUE(host.IsKeyDown(AsyncKey::Shift));
  EXPECT_FALSE(host.IsKeyDown(AsyncKey::Control));

  host.ShowHelp("galvtrac.hlp");
  EXPECT_EQ(host.HelpRequests(), (std::vector<std::string>{"galvtrac.hlp"}));
  host.Activate(kActivatedByClick);
  EXPECT_EQ(events.activations, (std::vector<int>{kActivatedByClick}));
  host.Show();
  EXPECT_EQ(events.sizes.back(), (TPoint{320, 200}));
  EXPECT_TRUE(host.PaintPending());
}

}  // namespace
}  // namespace galvo::test
