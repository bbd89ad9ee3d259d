// The Setup and Help dialogs in the real window: each opened through its menu
// item, its buttons pressed, closed, and the main window takes the keys again.

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <fstream>

#include "QtTestSupport.h"
#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtFonts.h"
#include "host/QtHelpViewer.h"
#include "host/QtWindowHost.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

// Looks a control up by its number, taken as the decimal object name: ControlOf<QComboBox>(d, 104)
// finds the QComboBox named "104", at any depth below the dialog. Name and type must both match,
// so a wrong T gives null just as a wrong number does, and the callers use the result without a
// check.
template <class T>
T* ControlOf(QWidget& dialog, int id) {
  return dialog.findChild<T*>(QString::number(id));
}

class ProgramSetupDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The unnamed stream is closed at the end of this statement, so the settings are on disk
    // before the simulator is given the path.
    std::ofstream(directory.path() / "simulator.conf") << "load = resistor\n";
    SimulatedInstrumentOptions options;
    options.clock = ClockKind::Virtual;  // an Execute step takes no real time
    options.conversionSeconds = 1e-4;
    options.settingsFile = directory.path() / "simulator.conf";
    options.ownerDirectory = directory.path() / "owners";
    instrument = MakeSimulatedInstrument(options);
    app = std::make_unique<TMeasurementApp>(host, instrument->Parts());
    host.Show();
    app->Start();
    host.Window().activateWindow();
    // A fatal failure here keeps the test body from running, so no test sends keys to a window
    // that never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    QCoreApplication::processEvents();
  }
  TMainWindow& window() { return app->mainWindow(); }

  // Chooses the menu item; `act` runs in its dialog. False when no dialog came.
  bool ThroughMenu(int id, std::function<void(QDialog&)> act) {
    bool shown = false;
    // Armed before the trigger, because a modal dialog holds trigger() until it closes. `act`
    // therefore has to end the dialog itself, as the callers do with Esc, a button or close().
    WhenModalShown([&, act = std::move(act)](QWidget& modal) {
      shown = true;
      auto* dialog = qobject_cast<QDialog*>(&modal);
      // A failed ASSERT leaves only this lambda. `shown` is already true by then, so ThroughMenu
      // still returns true and the failure is recorded on its own.
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
    });
    host.MenuAction(id)->trigger();
    QCoreApplication::processEvents();
    return shown;
  }

  // The main window is back: no modal window, and the X key opens its dialog.
  void ExpectMainWindowAnswers(const char* after) {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << after;
    EXPECT_TRUE(instrument->AdcGetOwner().empty()) << after << ": the instrument is released";
    host.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    // Stays empty unless a modal window with a title comes up, which is how the last check tells
    // that the X key was handled.
    QString caption;
    WhenModalShown([&](QWidget& modal) {
      caption = modal.windowTitle();
      // Esc ends the dialog that X opened, so the helper leaves no modal window behind.
      QTest::keyClick(&modal, Qt::Key_Escape);
    });
    QTest::keyClick(&host.Window(), Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_FALSE(caption.isEmpty()) << after << ": the X key reached the main window";
  }

  // Members are destroyed in reverse order: the program goes first, then the host and the
  // instrument it was built on, and last the directory that holds their files.
  ScratchCurrentDirectory directory;
  std::unique_ptr<SimulatedInstrument> instrument;
  QtWindowHost host;
  std::unique_ptr<TMeasurementApp> app;
};

TEST_F(ProgramSetupDialogsTest, PotentialCalibrationMeasuresOpensItsHelpAndClosesWithEsc) {
  QString expected, gain, helpTitle;
  bool helpOverDialog = false;
  ASSERT_TRUE(ThroughMenu(cmd::kPotentialCalibration, [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Galvanostat");
    ControlOf<QPushButton>(d, 110)->click();  // zero
    // Button 110 serves both steps. Choosing radio button 102 between the two presses moves the
    // dialog from the zero to the range, so the second press is the one that yields the gain.
    ControlOf<QRadioButton>(d, 102)->click();
    expected = ControlOf<QLineEdit>(d, 103)->text();
    ControlOf<QPushButton>(d, 110)->click();  // range
    gain = ControlOf<QLineEdit>(d, 108)->text();
    ControlOf<QPushButton>(d, 111)->click();
    // Read while the dialog is still open, since the help window's parent is compared with this
    // very dialog.
    if (QTextBrowser* browser = host.Help().Browser()) {
      helpTitle = browser->windowTitle();
      helpOverDialog = browser->isVisible() && browser->parentWidget() == &d;
    }
    // The help window has just opened over the dialog, so the dialog is made active again before
    // it gets Esc.
    d.activateWindow();
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  EXPECT_EQ(expected, "80");
  EXPECT_NE(gain, "1.000000") << "the simulator's gain error was measured";
  EXPECT_EQ(helpTitle, "Galvotrace calibration help");
  EXPECT_TRUE(helpOverDialog);
  EXPECT_EQ(StateOf(window()).calibration, TCalibrationTable::Neutral()) << "Esc drops the copy";
  ExpectMainWindowAnswers("potential calibration");
}

// What a control shows of its text: the room the style gives the text in it.
int TextRoom(QWidget& control) {
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    // An edit without a frame gets a line width of 0, so the style takes no frame off its text
    // area.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left() -
           margins.right() - 4;  // QLineEdit's own horizontal margin, two pixels a side
  }
  if (auto* list = qobject_cast<QComboBox*>(&control)) {
    // What the painting leaves for an entry: the style's measure of a list
    // holding its widest entry, less that entry.
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
    // Width less what the style needs around the text. For a list 120 wide with a size hint of 130
    // and a widest entry of 90, the surroundings take 40 and 80 are left, so that entry would be
    // cut.
    return list->width() - (list->sizeHint().width() - widest);
  }
  return control.contentsRect().width();
}

// The texts the first users found cut show whole: the potential calibration's
// ranges and a real potential of nine characters, Page setup's headings.
TEST_F(ProgramSetupDialogsTest, CutOffTextsShowWhole) {
  struct Check {
    QString control;
    QString text;
  };
  // Filled while each dialog is open, because the rooms come from live controls; the comparison
  // waits until both dialogs are closed.
  std::vector<std::pair<Check, int>> measured;  // the check and the room it had
  const auto measure = [&measured](QDialog& d, const QString& id, const QString& text) {
    QWidget* control = d.findChild<QWidget*>(id);
    ASSERT_NE(control, nullptr) << id.toStdString();
    measured.push_back({{id, text}, TextRoom(*control)});
  };
  ASSERT_TRUE(ThroughMenu(cmd::kPotentialCalibration, [&](QDialog& d) {
    ControlOf<QRadioButton>(d, 102)->click();
    auto* list = ControlOf<QComboBox>(d, 104);
    // An empty list would measure nothing, and the test would pass without having checked a range.
    ASSERT_GT(list->count(), 0);
    for (int i = 0; i < list->count(); ++i) measure(d, "104", list->itemText(i));
    ControlOf<QLineEdit>(d, 103)->setText(QStringLiteral("1594.2248"));
    measure(d, "103", QStringLiteral("1594.2248"));
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  ASSERT_TRUE(ThroughMenu(cmd::kPageSetup, [&](QDialog& d) {
    for (QLabel* label : d.findChildren<QLabel*>())
      if (!label->text().isEmpty()) {
        // measure() finds a control by object name, so each label is named after its own text.
        // This replaces the name it had, and two labels with the same text would both be measured
        // as the same one.
        label->setObjectName(label->text());
        measure(d, label->text(), label->text());
      }
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  ASSERT_FALSE(measured.empty());
  // Text widths are taken in DialogFont(), not in each control's own font, so the check holds only
  // for controls that use that font. A text exactly as wide as its room still passes.
  const QFontMetrics metrics(DialogFont());
  for (const auto& [check, room] : measured)
    EXPECT_LE(metrics.horizontalAdvance(check.text), room)
        << check.control.toStdString() << ": \"" << check.text.toStdString() << "\"";
}

TEST_F(ProgramSetupDialogsTest, CurrentCalibrationMeasuresAndOkAsksWhetherToSave) {
  QString resistor, question;
  ASSERT_TRUE(ThroughMenu(cmd::kCurrentCalibration, [&](QDialog& d) {
    resistor = ControlOf<QLineEdit>(d, 103)->text();
    ControlOf<QComboBox>(d, 104)->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it to act as one.
    emit ControlOf<QComboBox>(d, 104)->activated(3);
    ControlOf<QRadioButton>(d, 102)->click();
    ControlOf<QPushButton>(d, 110)->click();
    // Armed from inside the first dialog's handler, before OK is clicked: the question is a second
    // modal window that opens during that click.
    WhenModalShown([&](QWidget& box) {
      question = qobject_cast<QMessageBox*>(&box)->text();
      qobject_cast<QMessageBox*>(&box)->button(QMessageBox::No)->click();
    });
    ControlOf<QPushButton>(d, 1)->click();
  }));
  EXPECT_EQ(resistor, "10.0 ohm");
  EXPECT_EQ(question, "Save the calibration file VORN.CAL?");
  // Slot 3 belongs to entry 3 chosen in the list; a value other than the default Real48() shows
  // that the measurement was taken over.
  EXPECT_NE(StateOf(window()).calibration.CurrentOffset[3], Real48()) << "No still puts the entries in force";
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "vorn.cal"));
  ExpectMainWindowAnswers("current calibration");
}

TEST_F(ProgramSetupDialogsTest, AdcSetupStoresTheInputChosen) {
  QStringList inputs;
  ASSERT_TRUE(ThroughMenu(cmd::kAdcSetup, [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Simulated ADC 16 bit");
    auto* list = ControlOf<QComboBox>(d, 101);
    for (int i = 0; i < list->count(); ++i) inputs << list->itemText(i);
    EXPECT_EQ(list->currentIndex(), 1);
    list->setCurrentIndex(2);
    // As in the current calibration, the user's signal has to be emitted by hand after the index
    // is set.
    emit list->activated(2);
    ControlOf<QPushButton>(d, 1)->click();
  }));
  EXPECT_EQ(inputs.size(), 4);
  // The list counts from 0 and the setting from 1, so index 2 is stored as input 3.
  EXPECT_EQ(StateOf(window()).settings.adcInput, 3);
  ExpectMainWindowAnswers("ADC setup");
}

TEST_F(ProgramSetupDialogsTest, ModuleInfoRefreshesAndItsCloseBoxEndsIt) {
  QString before, after;
  ASSERT_TRUE(ThroughMenu(cmd::kModuleInfo, [&](QDialog& d) {
    before = ControlOf<QLabel>(d, 106)->text();
    // qWait() keeps the event loop going, so the dialog's timer can fire. 600 ms lies between the
    // first tick at 400 and the second at 800.
    QTest::qWait(600);  // one 400 ms tick
    after = ControlOf<QLabel>(d, 106)->text();
    // Goes through the window's close event, as the close box does, and not through a button.
    d.close();
  }));
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "OK");
  ExpectMainWindowAnswers("module info");
}

}  // namespace
}  // namespace galvo::testing
