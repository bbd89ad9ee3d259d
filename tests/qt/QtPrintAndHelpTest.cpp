#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "QtTestSupport.h"
#include "host/QtHelpViewer.h"
#include "host/QtPrintJob.h"
#include "host/QtWindowHost.h"
#include "platform/MessageBox.h"

namespace galvo {
namespace {

using testing::WhenModalShown;

TEST(QtPrintJobTest, APageGoesToThePrinter) {
  QTemporaryDir folder;
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(folder.filePath("page.pdf"));
  {
    QtPrintJob job(printer);
    EXPECT_EQ(job.PixelsPerInchX(), printer->logicalDpiX());
    ASSERT_TRUE(job.StartDoc("Galvotrace"));
    Surface& page = job.Page();
    EXPECT_GT(page.Width(), 1000);
    TFontChoice font;
    font.height = -100;
    job.SelectFont(font);
    EXPECT_EQ(page.TextExtent("M").y, QFontMetrics(FontFromChoice(font, printer.get()), printer.get()).height());
    page.Rectangle({100, 100, 2000, 1500});
    page.TextOut(150, 150,
                 "Sample 1 \xB5"
                 "A");
    EXPECT_TRUE(job.EndPage());
    EXPECT_TRUE(job.EndDoc());
  }
  QFile pdf(folder.filePath("page.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST(QtPrintJobTest, LogfontHeightsBecomePrinterPixels) {
  QPrinter printer(QPrinter::HighResolution);
  TFontChoice choice;
  choice.height = -120;
  choice.weight = 700;
  choice.faceName = "DejaVu Sans";
  const QFont character = FontFromChoice(choice, &printer);
  EXPECT_EQ(character.pixelSize(), 120);
  EXPECT_EQ(character.weight(), QFont::Bold);
  choice.height = 120;  // the cell, leading included
  const QFont cell = FontFromChoice(choice, &printer);
  EXPECT_NEAR(QFontMetrics(cell, &printer).height(), 120, 3);
  EXPECT_LT(cell.pixelSize(), 120);
}

TEST(QtHelpViewerTest, TheDocumentIsLookedForInOrder) {
  QTemporaryDir first, second, third;
  const auto put = [](const QTemporaryDir& dir, const char* name) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::WriteOnly) && file.write("<html><title>Help</title></html>") > 0;
  };
  ASSERT_TRUE(put(second, "galvtrac.html"));
  ASSERT_TRUE(put(third, "galvtrac.html"));
  ASSERT_TRUE(put(third, "vorncal.htm"));
  const QStringList folders{first.path(), second.path(), third.path()};
  EXPECT_EQ(FindHelpDocument("galvtrac.hlp", folders), QDir(second.path()).absoluteFilePath("galvtrac.html"));
  EXPECT_EQ(FindHelpDocument("VORNCAL.HLP", folders), QDir(third.path()).absoluteFilePath("vorncal.htm"));
  EXPECT_TRUE(FindHelpDocument("other.hlp", folders).isEmpty());
  EXPECT_TRUE(FindHelpDocument("", folders).isEmpty());
}

TEST(QtHelpViewerTest, HelpDoesNotWaitAndStaysUsableUnderAModalDialog) {
  QtWindowHost host;
  host.Show();
  host.ShowHelp("no-such-help.hlp");  // returns at once
  QTextBrowser* browser = host.Help().Browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->isVisible());
  EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("no-such-help.hlp")));
  EXPECT_EQ(browser->parentWidget(), static_cast<QWidget*>(&host.Window()));

  QWidget* ownerDuringBox = nullptr;
  WhenModalShown([&](QWidget& box) {
    host.ShowHelp("no-such-help.hlp");
    ownerDuringBox = host.Help().Browser() ? host.Help().Browser()->parentWidget() : nullptr;
    qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Ok)->click();
  });
  host.MessageBox("Calibration", "Galvotrace", mb::kOkExclamation);
  EXPECT_NE(ownerDuringBox, nullptr);
  EXPECT_NE(ownerDuringBox, static_cast<QWidget*>(&host.Window())) << "owned by the modal window, so not blocked by it";
}

// A chapter's anchor opens the document there: the file is found by its
// name alone, and the browser stands at the chapter, not at the top.
TEST(QtHelpViewerTest, AnAnchorOpensTheDocumentAtItsChapter) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("galvtrac.html")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("<html></html>") > 0);
  file.close();
  EXPECT_EQ(FindHelpDocument("galvtrac.html#limits", {dir.path()}), QDir(dir.path()).absoluteFilePath("galvtrac.html"));

  QtWindowHost host;
  host.Show();
  host.ShowHelp("galvtrac.html#limits");  // the program's own document
  QTextBrowser* browser = host.Help().Browser();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->source().fileName(), QStringLiteral("galvtrac.html"));
  EXPECT_EQ(browser->source().fragment(), QStringLiteral("limits"));
  QCoreApplication::processEvents();
  EXPECT_GT(browser->verticalScrollBar()->value(), 0) << "at the chapter, below the top";
}

// The help window closes from the keyboard like the desktop's other
// document windows.
TEST(QtHelpViewerTest, EscAndCtrlWCloseTheHelpWindow) {
  QtWindowHost host;
  host.Show();
  const std::pair<const char*, QKeyCombination> keys[] = {{"Esc", QKeyCombination(Qt::Key_Escape)},
                                                          {"Ctrl+W", QKeyCombination(Qt::CTRL, Qt::Key_W)}};
  for (const auto& [name, key] : keys) {
    host.ShowHelp("no-such-help.hlp");
    QTextBrowser* browser = host.Help().Browser();
    ASSERT_NE(browser, nullptr);
    browser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser)) << name;
    QTest::keyClick(browser->viewport(), key.key(), key.keyboardModifiers());
    EXPECT_FALSE(browser->isVisible()) << name;
  }
}

}  // namespace
}  // namespace galvo
