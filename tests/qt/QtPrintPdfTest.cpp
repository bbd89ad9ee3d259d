// Printing to a PDF file on the Qt host: the page rendered at 300 dots per
// inch (pdftoppm) has its frame, ticks and curve on exactly the pixels of
// the headless page; a file that cannot be written fails the job with the
// system's reason; and F5 through the real print dialog gives a one-page PDF.

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "PdfPages.h"
#include "QtTestSupport.h"
#include "app/MeasurementApp.h"
#include "host/QtPdfPage.h"
#include "host/QtPrintJob.h"
#include "host/QtWindowHost.h"
#include "support/AppFixture.h"
#include "support/FakeInstrument.h"
#include "support/PrintScene.h"

namespace galvo::testing {
namespace {

constexpr TColour kBlue = TColour::Rgb(0, 0, 255);

QPageLayout A4() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()); }

TPrintScene CurveScene() {
  TPrintScene scene;
  scene.layout.printLineColour = kBlue;
  for (int i = 0; i <= 2000; ++i) {
    const Extended t = i * 0.05L;
    scene.Add(t, 0.6L * std::tanh((t - 58.0L) / 6.0L) + 0.15L * std::sin(t / 3.0L));
  }
  return scene;
}

// Where the page's text is not: the frame's outline and dividing lines with
// two pixels around them, and the whole graph half with its ticks.
bool OutsideTheText(const TRect& frame, int x, int y) {
  const int mid = (frame.top + frame.bottom) / 2;
  const int band = frame.top + frame.Height() / 12;
  if (x < frame.left - 2 || x > frame.right + 2 || y < frame.top - 2 || y > frame.bottom + 2) return false;
  const auto near = [](int v, int line) { return v >= line - 2 && v <= line + 2; };
  return y >= mid - 2 || near(x, frame.left) || near(x, frame.right - 1) || near(y, frame.top) || near(y, band);
}

TEST(QtPdfPrint, ThePdfPageHasTheHeadlessPagesPixels) {
  const TPrintScene scene = CurveScene();
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("page.pdf"));
  const TPrintOutcome outcome = PrintPdfPage(file.toStdString(), scene.Content(), scene.layout);
  EXPECT_EQ(outcome.pixelsPerInchX, 300);
  EXPECT_EQ(outcome.pixelsPerInchY, 300);
  ASSERT_TRUE(outcome.ok()) << PrintFailureMessage(outcome);
  EXPECT_EQ(PdfPages(file), 1);
  std::string why;
  const std::optional<Rendered> pdf = RenderAt300(file, why);
  ASSERT_TRUE(pdf) << why;

  const THeadlessPrint headless = PrintOnHeadless(scene, A4Printer(300));
  const PixelBuffer& page = headless.Page();
  const TRect frame = PageFrame(scene.layout, 300, 300).rect;
  ASSERT_EQ(frame, (TRect{236, 118, 2126, 2953}));
  ASSERT_GE(pdf->width, frame.right + 3);
  ASSERT_GE(pdf->height, frame.bottom + 3);

  int compared = 0, inked = 0, curve = 0;
  std::vector<std::string> differences;
  for (int y = frame.top - 2; y <= frame.bottom + 2; ++y)
    for (int x = frame.left - 2; x <= frame.right + 2; ++x) {
      if (!OutsideTheText(frame, x, y)) continue;
      ++compared;
      const bool expected = page.at(x, y) != 0xFFFFFFFFu;
      inked += expected;
      if (pdf->Dark(x, y) != expected && differences.size() < 10)
        differences.push_back(std::to_string(x) + "," + std::to_string(y) + (expected ? " missing" : " extra"));
      if (page.at(x, y) == kBlue.Argb()) {
        const unsigned char* p = pdf->At(x, y);
        curve += p[2] > 200 && p[0] < 80 && p[1] < 80;
      }
    }
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
  EXPECT_GT(compared, 1000000);
  EXPECT_GT(inked, 10000);
  EXPECT_GT(curve, 2000) << "the curve in the print line colour";
  // The header's text is there, in the title band and on the header lines.
  int text = 0;
  for (int y = frame.top + 2; y < frame.top + frame.Height() / 12 - 2; ++y)
    for (int x = frame.left + 3; x < frame.right - 3; ++x) text += pdf->Dark(x, y);
  EXPECT_GT(text, 100) << "the title";
}

TEST(QtPdfPrint, AFileThatCannotBeWrittenFailsTheJob) {
  QTemporaryDir folder;
  const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "no-such-folder" / "page.pdf";
  TPrintOutcome outcome;
  {
    QtPrintJob job(file, A4());
    outcome = PrintPage(job, CurveScene().Content(), CurveScene().layout, false);
  }
  EXPECT_EQ(outcome.failure, TPrintOutcome::Failure::EndDoc);
  EXPECT_NE(outcome.reason.find("I/O error"), std::string::npos) << outcome.reason;
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

// Picks "Print to File (PDF)" in the print dialog, names the file, and
// leaves the print range as it is or chooses Selection; `preselected` says
// whether Selection was chosen when the dialog opened.
// Then answers the box that tells where the page went, keeping its text.
void PrintToPdfInTheDialog(const QString& file, bool chooseSelection, bool& preselected, bool& offered, QString& told) {
  WhenModalShown([=, &preselected, &offered, &told](QWidget& modal) {
    auto* dialog = qobject_cast<QPrintDialog*>(&modal);
    ASSERT_NE(dialog, nullptr) << "the print dialog opens";
    offered = dialog->testOption(QAbstractPrintDialog::PrintSelection);
    preselected = dialog->printRange() == QAbstractPrintDialog::Selection;
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    const int pdf = printers->findText(QStringLiteral("Print to File (PDF)"));
    ASSERT_GE(pdf, 0) << "offered among the printers";
    printers->setCurrentIndex(pdf);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(name, nullptr);
    name->setText(file);
    if (chooseSelection) {
      auto* selection = dialog->findChild<QRadioButton*>(QStringLiteral("printSelection"));
      ASSERT_NE(selection, nullptr);
      selection->setChecked(true);
    }
    dialog->accept();
    WhenModalShown([&told](QWidget& box) {
      auto* message = qobject_cast<QMessageBox*>(&box);
      ASSERT_NE(message, nullptr) << "a box tells where the page went";
      told = message->text();
      message->accept();
    });
  });
}

// A user presses F5, picks "Print to File (PDF)" and names the file: one
// page with the frame where the headless page has it. Choosing Selection
// the next time prints the curve alone, and the dialog after that opens
// with Selection chosen.
TEST(QtPdfPrint, F5ThroughTheRealPrintDialog) {
  ScratchCurrentDirectory directory;
  FakeInstrument instrument;
  QtWindowHost host;
  TMeasurementApp app(host, instrument.Parts());
  host.Show();
  app.Start();
  TMainWindow& w = app.mainWindow();
  for (int i = 0; i <= 100; ++i)
    PointsOf(w).Append({*Real48::FromValue(i * 1.0L), *Real48::FromValue(i * 0.01L - 0.5L)});

  struct Step {
    const char* file;
    bool chooseSelection;
    bool preselected;
  };
  const Step steps[] = {{"all.pdf", false, false}, {"curve.pdf", true, false}, {"again.pdf", false, true}};
  for (const Step& s : steps) {
    host.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.Window()));
    const QString file = QString::fromStdString((directory.path() / s.file).string());
    bool preselected = false, offered = false;
    QString told;
    PrintToPdfInTheDialog(file, s.chooseSelection, preselected, offered, told);
    QTest::keyClick(&host.Window(), Qt::Key_F5);
    EXPECT_EQ(told, QStringLiteral("The page was printed to the file\n") + file) << s.file;
    EXPECT_TRUE(offered) << s.file;
    EXPECT_EQ(preselected, s.preselected) << s.file;
    ASSERT_TRUE(std::filesystem::exists(file.toStdString())) << s.file;
    EXPECT_EQ(PdfPages(file), 1) << s.file;
    EXPECT_EQ(host.ChildText(ids::kActivityField), "") << s.file;
    std::string why;
    const std::optional<Rendered> pdf = RenderAt300(file, why);
    ASSERT_TRUE(pdf) << why;
    const bool curveOnly = s.chooseSelection || s.preselected;
    for (auto [x, y] : {std::pair{236, 118}, {2125, 118}, {236, 2952}, {2125, 2952}, {1000, 1535}})
      EXPECT_EQ(pdf->Dark(x, y), !curveOnly) << s.file << " " << x << "," << y;
    for (auto [x, y] : {std::pair{235, 118}, {236, 117}, {1000, 2953}, {2126, 1000}})
      EXPECT_FALSE(pdf->Dark(x, y)) << s.file << " " << x << "," << y;
    // The curve: from (236, 2953 - R(354.375)) = (236, 2599) rising to the right.
    EXPECT_TRUE(pdf->Dark(237, 2599)) << s.file;
  }
}

}  // namespace
}  // namespace galvo::testing
