// The Setup and Help dialogs in the real window: each opened through its menu
// item, its buttons pressed, closed, and the main window takes the keys again.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <fstream>
#include <gtest/gtest.h>

#include "app/MeasurementApp.h"
#include "drivers/sim/SimulatedInstrument.h"
#include "host/QtHelpViewer.h"
#include "host/QtWindowHost.h"
#include "QtTestSupport.h"
#include "resources/CommandIds.h"
#include "support/AppFixture.h"

namespace galvo::testing {
namespace {

template <class T>
T* ControlOf(QWidget& dialog, int id) {
  return dialog.findChild<T*>(QString::number(id));
}

class ProgramSetupDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    QCoreApplication::processEvents();
  }
  TMainWindow& window() { return app->mainWindow(); }

  // Chooses the menu item; `act` runs in its dialog. False when no dialog came.
  bool ThroughMenu(int id, std::function<void(QDialog&)> act) {
    bool shown = false;
    WhenModalShown([&, act = std::move(act)](QWidget& modal) {
      shown = true;
      auto* dialog = qobject_cast<QDialog*>(&modal);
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
    QString caption;
    WhenModalShown([&](QWidget& modal) {
      caption = modal.windowTitle();
      QTest::keyClick(&modal, Qt::Key_Escape);
    });
    QTest::keyClick(&host.Window(), Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_FALSE(caption.isEmpty()) << after << ": the X key reached the main window";
  }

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
    ControlOf<QRadioButton>(d, 102)->click();
    expected = ControlOf<QLineEdit>(d, 103)->text();
    ControlOf<QPushButton>(d, 110)->click();  // range
    gain = ControlOf<QLineEdit>(d, 108)->text();
    ControlOf<QPushButton>(d, 111)->click();
    if (QTextBrowser* browser = host.Help().Browser()) {
      helpTitle = browser->windowTitle();
      helpOverDialog = browser->isVisible() && browser->parentWidget() == &d;
    }
    d.activateWindow();
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  EXPECT_EQ(expected, "80");
  EXPECT_NE(gain, "1.000000") << "the simulator's gain error was measured";
  EXPECT_EQ(helpTitle, "Galvotrace calibration help");
  EXPECT_TRUE(helpOverDialog);
  EXPECT_EQ(window().calibration, TCalibrationTable::Neutral()) << "Esc drops the copy";
  ExpectMainWindowAnswers("potential calibration");
}

TEST_F(ProgramSetupDialogsTest, CurrentCalibrationMeasuresAndOkAsksWhetherToSave) {
  QString resistor, question;
  ASSERT_TRUE(ThroughMenu(cmd::kCurrentCalibration, [&](QDialog& d) {
    resistor = ControlOf<QLineEdit>(d, 103)->text();
    ControlOf<QComboBox>(d, 104)->setCurrentIndex(3);
    emit ControlOf<QComboBox>(d, 104)->activated(3);
    ControlOf<QRadioButton>(d, 102)->click();
    ControlOf<QPushButton>(d, 110)->click();
    WhenModalShown([&](QWidget& box) {
      question = qobject_cast<QMessageBox*>(&box)->text();
      qobject_cast<QMessageBox*>(&box)->button(QMessageBox::No)->click();
    });
    ControlOf<QPushButton>(d, 1)->click();
  }));
  EXPECT_EQ(resistor, "10.0 ohm");
  EXPECT_EQ(question, "Save the calibration file VORN.CAL?");
  EXPECT_NE(window().calibration.CurrentOffset[3], Real48()) << "No still puts the entries in force";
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
    emit list->activated(2);
    ControlOf<QPushButton>(d, 1)->click();
  }));
  EXPECT_EQ(inputs.size(), 4);
  EXPECT_EQ(window().settings.adcInput, 3);
  ExpectMainWindowAnswers("ADC setup");
}

TEST_F(ProgramSetupDialogsTest, ModuleInfoRefreshesAndItsCloseBoxEndsIt) {
  QString before, after;
  ASSERT_TRUE(ThroughMenu(cmd::kModuleInfo, [&](QDialog& d) {
    before = ControlOf<QLabel>(d, 106)->text();
    QTest::qWait(600);  // one 400 ms tick
    after = ControlOf<QLabel>(d, 106)->text();
    d.close();
  }));
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "OK");
  ExpectMainWindowAnswers("module info");
}

}  // namespace
}  // namespace galvo::testing
