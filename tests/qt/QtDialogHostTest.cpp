/*
 * Drives a real Qt dialog, built from a small template, and checks what its handler and its caller
 * get to see. The fixture's Run makes a fresh host, queues a script and then blocks in the modal
 * loop; the script clicks, types and reads from inside that loop and has to bring the dialog to an
 * end, or Run would not return. Commands and timer ticks collect in the fixture's handler, which
 * lives on from one run to the next. The layout test at the end needs no loop, as it reads the
 * controls of a host that is never run.
 */
#include "host/QtDialogHost.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "QtTestSupport.h"
#include "platform/DialogUnits.h"
#include "platform/MessageBox.h"
#include "resources/DialogTemplate.h"

namespace galvo {
namespace {

using testing::WhenModalShown;

// The four numbers after each text are x, y, width and height in dialog units; the extra 5 on
// field 101 is its text limit. Field 101 is the first control that can take the focus, which the
// focus test relies on.
const TDialogTemplate& TestDialog() {
  static const TDialogTemplate dialog{"TEST",
                                      "Test dialog",
                                      200,
                                      120,
                                      {
                                          {ControlKind::Static, -1, "&Value", 5, 7, 40, 8},
                                          {ControlKind::Edit, 101, "", 50, 5, 60, 12, 5},
                                          {ControlKind::GroupBox, -1, "Mode", 5, 22, 110, 40},
                                          {ControlKind::RadioButton, 102, "&Zero", 10, 32, 50, 10},
                                          {ControlKind::RadioButton, 103, "&Range", 10, 45, 50, 10},
                                          {ControlKind::CheckBox, 104, "&Full", 120, 5, 50, 10},
                                          {ControlKind::DropDownList, 105, "", 120, 20, 60, 50},
                                          {ControlKind::StaticRight, 106, "right", 120, 40, 60, 8},
                                          {ControlKind::BlackFrame, -1, "", 120, 52, 60, 20},
                                          {ControlKind::DefaultButton, 1, "&OK", 20, 100, 40, 14},
                                          {ControlKind::PushButton, 2, "&Cancel", 70, 100, 40, 14},
                                          {ControlKind::PushButton, 107, "&Execute", 120, 100, 40, 14},
                                      }};
  return dialog;
}

// A dialog object whose parts the test fills in; it records every command.
struct ScriptedDialog final : DialogHandler {
  // Ids are recorded before the command function is asked, so a command that the test handles or
  // refuses is listed too.
  std::vector<int> commands;
  std::vector<int> ticks;
  std::function<void(DialogHost&)> init;
  // When this is empty or returns false the command goes on to the base class, which ends the
  // dialog for ids 1 and 2.
  std::function<bool(DialogHost&, int)> command;  // true: handled here
  std::function<void(DialogHost&, int)> timer;

  void OnInit(DialogHost& host) override {
    if (init) init(host);
  }
  void OnCommand(DialogHost& host, int id) override {
    commands.push_back(id);
    if (command && command(host, id)) return;
    DialogHandler::OnCommand(host, id);
  }
  void OnTimer(DialogHost& host, int id) override {
    ticks.push_back(id);
    if (timer) timer(host, id);
  }
};

class QtDialogHostTest : public ::testing::Test {
 protected:
  // Runs the dialog; `script` acts once it is on screen.
  int Run(std::function<void(QtDialogHost&)> script) {
    // This destroys the host of an earlier run with its widgets, so pointers taken from that run
    // are good only until here. After Run returns the host stays alive, and tests can still ask it
    // for controls.
    dialog = std::make_unique<QtDialogHost>(TestDialog(), handler, nullptr);
    // The script must be queued first, because Run does not return until the dialog has ended.
    WhenModalShown([this, script = std::move(script)](QWidget&) { script(*dialog); });
    return dialog->Run();
  }
  // T has to be the widget class that the template's control kind produces: a failed cast gives
  // null, which is dereferenced here.
  template <class T>
  T& Control(int id) {
    return *qobject_cast<T*>(dialog->Control(id));
  }

  // Declared before the host and therefore destroyed after it, since the host reports to this very
  // object.
  ScriptedDialog handler;
  std::unique_ptr<QtDialogHost> dialog;
};

TEST_F(QtDialogHostTest, ControlsStandAtTheirDialogUnitPositions) {
  const int result = Run([this](QtDialogHost& d) {
    EXPECT_EQ(d.Dialog().windowTitle(), QStringLiteral("Test dialog"));
    // 200 x 1.5 = 300 and 120 x 1.625 = 195; this is the client size, without the window frame.
    EXPECT_EQ(d.Dialog().size(), QSize(300, 195));
    // 50 x 5 units, 60 x 12: the horizontal unit 1.5 px, the vertical 1.625 px, halves away from zero.
    EXPECT_EQ(d.Control(101)->geometry(), QRect(75, 8, 90, 20));
    // 32 x 1.625 is exactly 52, while the height 10 x 1.625 = 16.25 rounds down to 16.
    EXPECT_EQ(d.Control(102)->geometry(), QRect(15, 52, 75, 16));
    EXPECT_TRUE(Control<QPushButton>(1).isDefault());
    EXPECT_FALSE(Control<QPushButton>(2).isDefault());
    EXPECT_FALSE(Control<QComboBox>(105).isEditable());
    d.End(5);
  });
  EXPECT_EQ(result, 5);
}

TEST_F(QtDialogHostTest, TextsAndTheEditLimit) {
  handler.init = [](DialogHost& h) {
    // The host's strings hold one byte per character, with B5 as the micro sign. The literal is
    // split because a hex escape would take the following A as another digit.
    h.SetText(101,
              "1 \xB5"
              "A");
    h.SetText(106, "2.50 k\xB0");
  };
  Run([this](QtDialogHost& d) {
    EXPECT_EQ(Control<QLineEdit>(101).text(), QString::fromUtf8("1 \u00B5A"));
    EXPECT_EQ(d.GetText(101),
              "1 \xB5"
              "A");
    EXPECT_EQ(d.GetText(106), "2.50 k\xB0");
    // Without this the four characters already there would count towards the limit of five.
    Control<QLineEdit>(101).clear();
    QTest::keyClicks(&Control<QLineEdit>(101), "123456789");
    EXPECT_EQ(d.GetText(101), "12345");
    // No End is needed here: the command function is empty, so the base class receives id 1 and
    // ends the dialog.
    QTest::mouseClick(&Control<QPushButton>(1), Qt::LeftButton);
  });
  EXPECT_EQ(handler.commands, std::vector<int>{1});
}

// A click on a radio button only sends its id; neither the clicked button nor its neighbour
// changes unless the handler sets it. The check box differs, as it toggles by itself.
TEST_F(QtDialogHostTest, PlainRadioButtonsLeaveTheCheckToTheDialog) {
  handler.init = [](DialogHost& h) { h.SetCheck(102, true); };
  handler.command = [](DialogHost& h, int id) {
    if (id != 102 && id != 103) return false;
    h.SetCheck(102, id == 102);
    h.SetCheck(103, id == 103);
    return true;
  };
  std::vector<bool> seen;
  Run([&](QtDialogHost& d) {
    QTest::mouseClick(&Control<QRadioButton>(103), Qt::LeftButton);
    seen = {d.IsChecked(102), d.IsChecked(103)};
    // A dialog that sets nothing keeps the marks as they are, even both on.
    handler.command = [](DialogHost&, int id) { return id == 102 || id == 103; };
    // Both marks are now on. Ordinary exclusive radio buttons would clear 102 at the click on 103,
    // so reading true for both proves that Qt's own grouping is off.
    d.SetCheck(102, true);
    QTest::mouseClick(&Control<QRadioButton>(103), Qt::LeftButton);
    seen.push_back(d.IsChecked(102));
    seen.push_back(d.IsChecked(103));
    QTest::mouseClick(&Control<QCheckBox>(104), Qt::LeftButton);
    seen.push_back(d.IsChecked(104));
    d.End(1);
  });
  EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true, true}));
  // The SetCheck calls add nothing to this list; only the three clicks do.
  EXPECT_EQ(handler.commands, (std::vector<int>{103, 103, 104}));
}

TEST_F(QtDialogHostTest, EscAndTheCloseBoxAskForCancel) {
  const struct {
    const char* how;
    std::function<void(QDialog&)> act;
  } cases[] = {
      {"Esc", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
      {"close box", [](QDialog& w) { w.close(); }},
  };
  for (const auto& c : cases) {
    // The handler is shared by both runs, so the first run's command would otherwise be counted in
    // the second.
    handler.commands.clear();
    EXPECT_EQ(Run([&](QtDialogHost& d) { c.act(d.Dialog()); }), 2) << c.how;
    // Exactly one command is expected: closing the window as a result of Cancel must not ask for
    // Cancel again.
    EXPECT_EQ(handler.commands, std::vector<int>{2}) << c.how;
  }
}

TEST_F(QtDialogHostTest, ADialogThatRefusesCancelStaysOpen) {
  // Returning true for id 2 keeps the base class from ending the dialog.
  handler.command = [](DialogHost&, int id) { return id == 2; };
  bool stillOpen = false;
  const int result = Run([&](QtDialogHost& d) {
    QTest::keyClick(&d.Dialog(), Qt::Key_Escape);
    d.Dialog().close();
    stillOpen = d.Dialog().isVisible();
    // End closes the dialog without going through the handler, so it works although Cancel is
    // refused, and it leaves no third entry in the commands.
    d.End(7);
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(handler.commands, (std::vector<int>{2, 2}));
}

// The field that has the focus on opening has its text selected, so the
// first keys typed replace it; a control the dialog chose keeps the focus.
TEST_F(QtDialogHostTest, TheFocusedFieldOpensWithItsTextSelected) {
  handler.init = [](DialogHost& h) { h.SetText(101, "10"); };
  std::string selected;
  QWidget* focus = nullptr;
  Run([&](QtDialogHost& d) {
    focus = QApplication::focusWidget();
    selected = Control<QLineEdit>(101).selectedText().toStdString();
    // With "10" selected, typing gives "100"; with a mere cursor at the end it would give "10100",
    // which still fits the limit of five and so would show up.
    QTest::keyClicks(QApplication::focusWidget(), "100");
    EXPECT_EQ(d.GetText(101), "100");
    d.End(1);
  });
  EXPECT_EQ(focus, dialog->Control(101));
  EXPECT_EQ(selected, "10");

  handler.init = [](DialogHost& h) {
    h.SetText(101, "10");
    // A focus set during init must survive opening, and field 101 is then left without a
    // selection.
    h.SetFocus(104);
  };
  Run([&](QtDialogHost&) {
    focus = QApplication::focusWidget();
    selected = Control<QLineEdit>(101).selectedText().toStdString();
    dialog->End(2);
  });
  EXPECT_EQ(focus, dialog->Control(104));
  EXPECT_EQ(selected, "");
}

TEST_F(QtDialogHostTest, EnterPressesTheDefaultButton) {
  const int result = Run([this](QtDialogHost&) {
    // The key goes to the edit field, not the button, to show that the field passes Enter on to
    // the dialog's default button.
    Control<QLineEdit>(101).setFocus();
    QTest::keyClick(&Control<QLineEdit>(101), Qt::Key_Return);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(handler.commands, std::vector<int>{1});
}

TEST_F(QtDialogHostTest, DropDownListChoices) {
  handler.init = [](DialogHost& h) {
    for (const char* range : {"100 mV", "1 V", "10 V"}) h.ListAdd(105, range);
    h.ListSelect(105, 1);
  };
  // -2 is no possible result, as -1 already means that nothing is selected.
  int before = -2, after = -2;
  std::string text;
  Run([&](QtDialogHost& d) {
    before = d.ListSelection(105);
    EXPECT_TRUE(handler.commands.empty()) << "the program's own selection notifies nothing";
    Control<QComboBox>(105).setFocus();
    // One step down moves from index 1 to index 2, "10 V", and counts as the user's choice, unlike
    // ListSelect and ListClear.
    QTest::keyClick(&Control<QComboBox>(105), Qt::Key_Down);
    after = d.ListSelection(105);
    text = d.GetText(105);
    d.ListClear(105);
    EXPECT_EQ(d.ListSelection(105), -1);
    d.End(1);
  });
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(text, "10 V");
  EXPECT_EQ(handler.commands, std::vector<int>{105}) << "the user's choice reaches the dialog";
}

TEST_F(QtDialogHostTest, ATimerKilledOnItsFirstTickTicksOnce) {
  handler.init = [](DialogHost& h) { h.SetTimer(9, 10); };
  handler.timer = [](DialogHost& h, int id) { h.KillTimer(id); };
  Run([](QtDialogHost& d) {
    // The wait keeps the event loop running well past the interval of 10, so a timer that survived
    // KillTimer would tick again.
    QTest::qWait(120);
    d.End(1);
  });
  EXPECT_EQ(handler.ticks, std::vector<int>{9});
}

TEST_F(QtDialogHostTest, TheClientSurfaceShowsOverTheControls) {
  QImage before, after;
  Run([&](QtDialogHost& d) {
    before = d.Dialog().grab().toImage();
    {
      // The inner block releases the surface before the dialog is grabbed.
      auto surface = d.ClientSurface();
      surface->FillRect({200, 120, 240, 150}, TColour::Rgb(255, 0, 0));
    }
    // Lets pending paint events run, so that the drawing has to survive a repaint of the dialog.
    QTest::qWait(20);
    after = d.Dialog().grab().toImage();
    d.End(1);
  });
  ASSERT_FALSE(after.isNull());
  // The mask drops the alpha byte. The pixel at x = 199 lies just left of the filled area and must
  // be unchanged.
  EXPECT_EQ(after.pixel(220, 130) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(after.pixel(199, 130), before.pixel(199, 130));
  // The OK button in pixels: 20, 100, 40, 14 units give 30, 162.5, 60, 22.75, rounded to 30, 163,
  // 60, 23.
  const QRect ok = QRect(30, 163, 60, 23);
  EXPECT_EQ(after.copy(ok), before.copy(ok)) << "the controls stay visible where nothing was drawn";
}

TEST_F(QtDialogHostTest, MessageBoxesCarryTheDialogCaption) {
  QString title;
  int answer = 0;
  Run([&](QtDialogHost& d) {
    // Queued from inside the running dialog, so the next modal window it meets is the message box;
    // MessageBox blocks until the key answers it.
    WhenModalShown([&](QWidget& box) {
      title = box.windowTitle();
      QTest::keyClick(&box, Qt::Key_Return);
    });
    answer = d.MessageBox("Invalid value of parts", mb::kOkExclamation);
    EXPECT_TRUE(d.Dialog().isVisible()) << "the dialog stays open";
    d.End(1);
  });
  EXPECT_EQ(title, QStringLiteral("Test dialog"));
  EXPECT_EQ(answer, mb::kIdOk);
}

TEST_F(QtDialogHostTest, EndDuringInitNeverShowsTheDialog) {
  handler.init = [](DialogHost& h) { h.End(4); };
  // The fixture's Run is not used, because its script would wait for a dialog that never appears.
  dialog = std::make_unique<QtDialogHost>(TestDialog(), handler, nullptr);
  EXPECT_EQ(dialog->Run(), 4);
  EXPECT_FALSE(dialog->Dialog().isVisible());
}

}  // namespace
}  // namespace galvo

namespace galvo {
namespace {

TEST(QtDialogHostLayout, RadioButtonsAndCheckBoxesNeverCutTheirText) {
  const TDialogTemplate narrow{"NARROW",
                               "Narrow",
                               120,
                               60,
                               {{ControlKind::RadioButton, 101, "Full calibration", 5, 5, 20, 12},
                                {ControlKind::CheckBox, 102, "Slope analysis", 5, 20, 20, 12},
                                {ControlKind::RadioButton, 103, "Go", 5, 35, 100, 12}}};
  ScriptedDialog handler;
  QtDialogHost host(narrow, handler, nullptr);
  // Both are 20 units wide, or 30 pixels, too little for their texts, so the width grows to the
  // size hint. Position and height keep to the template: y = 20 x 1.625 = 32.5 becomes 33, and 12
  // x 1.625 = 19.5 becomes 20.
  for (int id : {101, 102}) {
    QWidget* control = host.Control(id);
    EXPECT_EQ(control->pos(), QPoint(8, id == 101 ? 8 : 33)) << id;
    EXPECT_GE(control->width(), control->sizeHint().width()) << id;
    EXPECT_EQ(control->height(), 20) << id;
  }
  EXPECT_EQ(host.Control(103)->width(), 150) << "a wide enough one keeps its width";
}

}  // namespace
}  // namespace galvo
