// The data file named on the command line, in the Qt host: the window opens
// with the file's points and title, or with the box that says why not.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <fstream>

#include "QtTestSupport.h"
#include "app/MeasurementApp.h"
#include "data/ExperimentFile.h"
#include "host/QtWindowHost.h"
#include "support/AppFixture.h"
#include "support/FakeInstrument.h"

namespace galvo::testing {
namespace {

// Starts the program twice with a file name, first on a saved four-point experiment, then on a
// file of plain text whose message box is answered from a callback. Points and window title are
// checked once Start has returned.
TEST(ProgramNamedFile, OpensTheFileOrTellsWhyNot) {
  ScratchCurrentDirectory directory;
  TDataPointList list;
  // Steps of 0.5 and -0.125 are exact in binary; the last point, i = 3, is (1.5, -0.375).
  for (int i = 0; i < 4; ++i) list.Append({*Real48::FromValue(0.5L * i), *Real48::FromValue(-0.125L * i)});
  const auto good = directory.path() / "named.gvt";
  ASSERT_TRUE(SaveExperiment(good, list, TMeasurementRecord::Default()).ok());
  {
    // The inner block destroys this program and its window before the second one is built.
    FakeInstrument instrument;
    QtWindowHost host;
    TMeasurementApp app(host, instrument.Parts());
    host.Show();
    app.Start(good);
    EXPECT_EQ(PointsOf(app.mainWindow()).size(), 4u);
    EXPECT_EQ(host.Window().windowTitle(), "Galvotrace - [named.gvt]");
  }
  const auto bad = directory.path() / "bad.gvt";
  // The temporary stream closes at the end of this statement, so the text is written out before
  // Start reads it.
  std::ofstream(bad, std::ios::binary) << "no list here";
  FakeInstrument instrument;
  QtWindowHost host;
  TMeasurementApp app(host, instrument.Parts());
  host.Show();
  QString text;
  // Set up before Start, because the box opens during that call and waits there for its answer.
  WhenModalShown([&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr);
    // The text is copied before the click, which closes the box.
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  app.Start(bad);
  EXPECT_TRUE(text.startsWith("Cannot read the data file")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(bad.string()))) << text.toStdString();
  EXPECT_TRUE(PointsOf(app.mainWindow()).empty());
  EXPECT_EQ(host.Window().windowTitle(), "Galvotrace");
}

}  // namespace
}  // namespace galvo::testing
