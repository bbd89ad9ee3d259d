// Saving and reopening an experiment through the real file dialogs of the
// Qt host, as a user does it: F3 on unsaved points asks for a name, F2 opens
// the file again.

#include <gtest/gtest.h>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include "QtTestSupport.h"
#include "app/MeasurementApp.h"
#include "host/QtWindowHost.h"
#include "support/AppFixture.h"
#include "support/FakeInstrument.h"

namespace galvo::testing {
namespace {

void ChooseInFileDialog(const std::filesystem::path& file) {
  WhenModalShown([file](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr) << "a file dialog opens";
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, QString::fromStdString(file.string()));
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
  });
}

TEST(ProgramFileDialogs, SaveAndReopenThroughTheRealDialogs) {
  ScratchCurrentDirectory directory;
  FakeInstrument instrument;
  QtWindowHost host;
  TMeasurementApp app(host, instrument.Parts());
  host.Show();
  app.Start();
  host.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
  TMainWindow& w = app.mainWindow();
  for (int i = 0; i < 3; ++i) PointsOf(w).Append({*Real48::FromValue(i * 0.5L), *Real48::FromValue(-0.25L * i)});
  FilesOf(w).modified = true;
  const auto file = directory.path() / "smoke.gvt";

  ChooseInFileDialog(file);
  QTest::keyClick(&host.Window(), Qt::Key_F3);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 803u);
  EXPECT_FALSE(FilesOf(w).modified);
  EXPECT_EQ(host.Window().windowTitle(), "Galvotrace - [smoke.gvt]");

  w.OnCommand(101);  // New
  ASSERT_TRUE(PointsOf(w).empty());

  // The main window has the input again once the dialog is gone.
  host.Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
  ChooseInFileDialog(file);
  QTest::keyClick(&host.Window(), Qt::Key_F2);
  ASSERT_EQ(PointsOf(w).size(), 3u);
  EXPECT_EQ(PointsOf(w)[2].potential.Value(), *RoundToReal48(-0.5L));
  EXPECT_EQ(host.Window().windowTitle(), "Galvotrace - [smoke.gvt]");
}

}  // namespace
}  // namespace galvo::testing
