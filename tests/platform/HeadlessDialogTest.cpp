// Dialogs in the headless host: scripts, edit limits, closing, timers,
// message boxes owned by a dialog, the preview pixels.

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessTestSupport.h"
#include "platform/MessageBox.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/DialogTemplate.h"

namespace galvo::test {
namespace {

const TDialogTemplate& SetupDialog() {
  static const TDialogTemplate dialog{"TEST_SETUP",
                                      "Test setup",
                                      200,
                                      100,
                                      {
                                          {ControlKind::Static, -1, "Parts", 4, 4, 40, 8},
                                          {ControlKind::Edit, 101, "", 50, 4, 40, 12, 5},
                                          {ControlKind::RadioButton, 103, "dots", 4, 20, 40, 10},
                                          {ControlKind::RadioButton, 104, "solid", 4, 32, 40, 10},
                                          {ControlKind::CheckBox, 105, "keep", 4, 44, 40, 10},
                                          {ControlKind::DropDownList, 106, "", 50, 20, 60, 40},
                                          {ControlKind::DefaultButton, 1, "&OK", 120, 80, 30, 14},
                                          {ControlKind::PushButton, 2, "&Cancel", 160, 80, 30, 14},
                                      }};
  return dialog;
}

// Works like the program's dialogs: refuses an empty field on OK with a box
// of its own, sets its radio marks itself, draws a preview on its timer.
class SetupHandler : public DialogHandler {
 public:
  void OnInit(DialogHost& host) override {
    host.SetText(101, "initial text longer than five");
    host.SetCheck(103, true);
    host.ListAdd(106, "first");
    host.ListAdd(106, "second");
    host.ListSelect(106, 0);
    host.SetTimer(7, 500);
  }
  void OnCommand(DialogHost& host, int id) override {
    commands.push_back(id);
    if (id == 103 || id == 104) {
      host.SetCheck(103, id == 103);
      host.SetCheck(104, id == 104);
    } else if (id == 1) {
      if (host.GetText(101).empty()) {
        answers.push_back(host.MessageBox("Invalid value of parts", mb::kOkExclamation));
        return;
      }
      text = host.GetText(101);
      host.End(1);
    } else if (id == 2 && endOnCancel) {
      host.End(2);
    }
  }
  void OnTimer(DialogHost& host, int id) override {
    host.KillTimer(id);
    auto surface = host.ClientSurface();
    surface->FillRect({10, 10, 20, 20}, colours::kRed);
  }

  std::vector<int> commands;
  std::vector<int> answers;
  std::string text;
  bool endOnCancel = true;
};

class HeadlessDialogTest : public ::testing::Test {
 protected:
  HeadlessDialogTest() { host.SetEvents(&events); }
  RecordingEvents events;
  HeadlessWindowHost host;
  SetupHandler handler;
};

TEST_F(HeadlessDialogTest, TypingIsCutAtTheFieldLimitButTheProgramsTextIsNot) {
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog& dialog) {
    EXPECT_EQ(dialog.GetText(101), "initial text longer than five");
    EXPECT_TRUE(dialog.Type(101, "1234567"));
    EXPECT_EQ(dialog.GetText(101), "12345");
    EXPECT_TRUE(dialog.Type(101, "12"));
    EXPECT_EQ(dialog.GetText(101), "12");
    EXPECT_FALSE(dialog.Type(103, "x"));  // not an edit field
    EXPECT_FALSE(dialog.Type(999, "x"));
    dialog.Press(1);
  });
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 1);
  EXPECT_EQ(handler.text, "12");
  EXPECT_EQ(host.DialogLog().back().result, 1);
  EXPECT_FALSE(host.DialogLog().back().closedByHost);
}

// On opening the focus goes to the first control that takes it and an edit
// field getting it has its text selected: keys typed then replace the text.
TEST_F(HeadlessDialogTest, KeysTypedOnOpeningReplaceTheSelectedText) {
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog& dialog) {
    EXPECT_EQ(dialog.Focus(), 101);
    EXPECT_EQ(dialog.SelectedText(101), "initial text longer than five");
    EXPECT_TRUE(dialog.TypeKeys("12"));
    EXPECT_EQ(dialog.GetText(101), "12");
    EXPECT_EQ(dialog.SelectedText(101), "");
    EXPECT_TRUE(dialog.TypeKeys("3456"));  // at the caret, up to the limit
    EXPECT_EQ(dialog.GetText(101), "12345");
    EXPECT_TRUE(dialog.Type(101, "ab"));
    EXPECT_TRUE(dialog.TypeKeys("c"));
    EXPECT_EQ(dialog.GetText(101), "abc");
    dialog.Press(1);
  });
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 1);
  EXPECT_EQ(handler.text, "abc");

  // A greyed field does not take the focus; a control the dialog chose does.
  struct Choosing final : SetupHandler {
    int focus = -1;
    bool greyEdit = false;
    void OnInit(DialogHost& host) override {
      SetupHandler::OnInit(host);
      if (greyEdit) host.EnableControl(101, false);
      if (focus != -1) host.SetFocus(focus);
    }
  };
  for (const auto& [focus, grey, expected] : {std::tuple{-1, true, 103}, std::tuple{106, false, 106}}) {
    Choosing chooser;
    chooser.focus = focus;
    chooser.greyEdit = grey;
    host.ScriptDialog("TEST_SETUP", [expected = expected](HeadlessDialog& dialog) {
      EXPECT_EQ(dialog.Focus(), expected);
      EXPECT_EQ(dialog.SelectedText(101), "");
      EXPECT_FALSE(dialog.TypeKeys("7")) << "no edit field has the focus";
      EXPECT_EQ(dialog.GetText(101), "initial text longer than five");
      dialog.Press(2);
    });
    host.RunModal(SetupDialog(), chooser);
  }
}

TEST_F(HeadlessDialogTest, ARefusedOkShowsTheDialogsOwnBoxAndKeepsItOpen) {
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog& dialog) {
    dialog.Type(101, "");
    dialog.Press(1);
    EXPECT_FALSE(dialog.Ended());
    ASSERT_EQ(dialog.MessageBoxes().size(), 1u);
    EXPECT_EQ(dialog.MessageBoxes()[0].caption, "Test setup");
    dialog.SetCaption("Renamed");
    dialog.Press(1);
    dialog.Type(101, "10");
    dialog.Press(1);
  });
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 1);
  ASSERT_EQ(host.MessageBoxes().size(), 2u);
  EXPECT_EQ(host.MessageBoxes()[0].text, "Invalid value of parts");
  EXPECT_EQ(host.MessageBoxes()[0].dialog, "TEST_SETUP");
  EXPECT_EQ(host.MessageBoxes()[1].caption, "Renamed");
  EXPECT_EQ(handler.answers, (std::vector<int>{mb::kIdOk, mb::kIdOk}));
  EXPECT_EQ(host.LastDialog()->MessageBoxes().size(), 2u);
}

TEST_F(HeadlessDialogTest, ADialogLeftOpenIsClosedAsWithEsc) {
  // No script at all, a script that does nothing, and a dialog that ignores
  // Cancel: each ends with 2 and the log says the host closed it.
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 2);
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog&) {});
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 2);
  handler.endOnCancel = false;
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 2);
  EXPECT_EQ(handler.commands, (std::vector<int>{2, 2, 2}));  // the dialog heard the Esc each time
  ASSERT_EQ(host.DialogLog().size(), 3u);
  EXPECT_FALSE(host.DialogLog()[0].scripted);
  EXPECT_TRUE(host.DialogLog()[1].scripted);
  for (const auto& run : host.DialogLog()) {
    EXPECT_TRUE(run.closedByHost);
    EXPECT_EQ(run.result, 2);
  }
}

TEST_F(HeadlessDialogTest, ScriptsForOneNameRunInTurn) {
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog& d) { d.Press(2); });
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog& d) { d.Press(1); });
  EXPECT_EQ(host.PendingDialogScripts(), 2u);
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 2);
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 1);
  EXPECT_EQ(host.PendingDialogScripts(), 0u);
  EXPECT_EQ(host.DialogNames(), (std::vector<std::string>{"TEST_SETUP", "TEST_SETUP"}));
}

TEST_F(HeadlessDialogTest, ButtonsListsAndGreyedControls) {
  host.ScriptDialog("TEST_SETUP", [this](HeadlessDialog& dialog) {
    // Plain radio buttons: the click only tells the dialog, which sets the marks.
    EXPECT_TRUE(dialog.Press(104));
    EXPECT_FALSE(dialog.IsChecked(103));
    EXPECT_TRUE(dialog.IsChecked(104));
    // A check box toggles as it is clicked.
    EXPECT_TRUE(dialog.Press(105));
    EXPECT_TRUE(dialog.IsChecked(105));
    // Check sets a mark without telling the dialog.
    EXPECT_TRUE(dialog.Check(103));
    EXPECT_TRUE(dialog.IsChecked(103));
    EXPECT_EQ(dialog.ListItems(106), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(dialog.Select(106, 1));
    EXPECT_FALSE(dialog.Select(106, 2));
    EXPECT_EQ(dialog.ListSelection(106), 1);
    dialog.EnableControl(101, false);
    EXPECT_FALSE(dialog.Type(101, "7"));
    EXPECT_FALSE(dialog.Press(-1));
    EXPECT_EQ(handler.commands, (std::vector<int>{104, 105, 106}));
    dialog.Press(2);
    EXPECT_FALSE(dialog.Press(1));  // gone after it ended
  });
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 2);
  EXPECT_EQ(handler.commands, (std::vector<int>{104, 105, 106, 2}));
}

TEST_F(HeadlessDialogTest, TimersFireWhenRunningAndThePreviewStaysReadable) {
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog& dialog) {
    EXPECT_TRUE(dialog.TimerRunning(7));
    EXPECT_EQ(dialog.TimerInterval(7), 500);
    EXPECT_FALSE(dialog.FireTimer(8));
    EXPECT_TRUE(dialog.FireTimer(7));
    EXPECT_FALSE(dialog.FireTimer(7));  // the handler stopped it
    dialog.Press(2);
  });
  host.RunModal(SetupDialog(), handler);
  const PixelBuffer& pixels = host.DialogPixels();
  // 200 x 100 dialog units at 1.5 and 1.625 pixels per unit.
  EXPECT_EQ(pixels.width(), 300);
  EXPECT_EQ(pixels.height(), 163);
  EXPECT_EQ(pixels.at(15, 15), colours::kRed.Argb());
  EXPECT_EQ(pixels.at(25, 25), colours::kButtonFace.Argb());
  EXPECT_EQ(host.LastDialog()->Control(1)->rect, (TRect{180, 130, 225, 153}));
}

// A dialog object and its template that disagree about an id fail the test
// at the call, for every way of setting or reading a control; -1 (the
// labels' "no id") is no control either.
TEST_F(HeadlessDialogTest, AControlTheTemplateLacksFailsTheCall) {
  using Call = std::function<void(DialogHost&, int)>;
  const std::vector<std::pair<std::string_view, Call>> calls{
      {"SetText", [](DialogHost& h, int id) { h.SetText(id, "x"); }},
      {"GetText", [](DialogHost& h, int id) { (void)h.GetText(id); }},
      {"UnheldCharacters", [](DialogHost& h, int id) { (void)h.UnheldCharacters(id); }},
      {"SetCheck", [](DialogHost& h, int id) { h.SetCheck(id, true); }},
      {"IsChecked", [](DialogHost& h, int id) { (void)h.IsChecked(id); }},
      {"EnableControl", [](DialogHost& h, int id) { h.EnableControl(id, false); }},
      {"SetFocus", [](DialogHost& h, int id) { h.SetFocus(id); }},
      {"ListClear", [](DialogHost& h, int id) { h.ListClear(id); }},
      {"ListAdd", [](DialogHost& h, int id) { h.ListAdd(id, "x"); }},
      {"ListSelect", [](DialogHost& h, int id) { h.ListSelect(id, 0); }},
      {"ListSelection", [](DialogHost& h, int id) { (void)h.ListSelection(id); }},
  };
  class Stray : public DialogHandler {
   public:
    Stray(const Call& call, int id) : call_(call), id_(id) {}
    void OnInit(DialogHost& host) override {
      host.SetCheck(103, true);  // a control the template has: no fault
      call_(host, id_);
    }

   private:
    const Call& call_;
    int id_;
  };
  for (const auto& [name, call] : calls) {
    for (const int id : {555, -1}) {
      Stray stray(call, id);
      try {
        host.RunModal(SetupDialog(), stray);
        ADD_FAILURE() << name << "(" << id << ") passed unnoticed";
      } catch (const UnknownControlError& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  "dialog TEST_SETUP addressed control " + std::to_string(id) + ", which its template does not have")
            << name;
      }
    }
  }
  // The host stays usable: the next dialog runs and is scripted as usual.
  host.ScriptDialog("TEST_SETUP", [](HeadlessDialog& d) {
    EXPECT_TRUE(d.UnknownControlIds().empty());
    d.Press(1);
  });
  EXPECT_EQ(host.RunModal(SetupDialog(), handler), 1);
  EXPECT_FALSE(host.InModal());
}

}  // namespace
}  // namespace galvo::test
