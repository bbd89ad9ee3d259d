/*
 * Drives the file, colour and font choosers as a user would, then checks what they showed and what
 * they handed back. Each test fills a request, arms a handler with WhenModalShown and calls the
 * chooser, which does not return until the handler has accepted or rejected the dialog. The
 * handlers copy what they see into locals of the test, and most expectations run on those after
 * the call. A cancelled chooser gives an empty result, a confirmed one the choice translated back
 * into the program's own types.
 */
#include "host/QtCommonDialogs.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "QtTestSupport.h"

namespace galvo {
namespace {

using testing::WhenModalShown;

// Each test leaves the current directory as it found it: the dialogs move it.
class QtCommonDialogsTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too. A test's temporary folders are already gone by now, so the
  // current directory may no longer exist; `start` is an absolute path and still leads back.
  void TearDown() override { QDir::setCurrent(start); }
  // Taken when the fixture is built, before the test body can open a dialog.
  QString start = QDir::currentPath();
  QtCommonDialogs dialogs{nullptr};
};

TEST_F(QtCommonDialogsTest, SaveDialogFiltersIndexSuffixAndDirectory) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TFileDialogRequest request;
  request.filters = {{"Experiment data (*.gvt)", "*.gvt"}, {"Text file data   (*.txt)", "*.txt"}};
  // Filter indices count from 1, so 2 preselects the text files. The handler then picks the first
  // type, and the result must say 1: the index comes from the dialog, not from the request.
  request.filterIndex = 2;
  request.initialDirectory = folder.path().toStdString();
  // Given without a dot, and added to a name typed without a suffix: "run1" comes back as
  // "run1.gvt".
  request.defaultExtension = "gvt";
  QStringList offered;
  QString preselected, shownDirectory;
  WhenModalShown([&](QWidget& widget) {
    auto& dialog = *qobject_cast<QFileDialog*>(&widget);
    offered = dialog.nameFilters();
    preselected = dialog.selectedNameFilter();
    shownDirectory = dialog.directory().absolutePath();
    dialog.selectNameFilter(offered.first());
    // The name field of Qt's own file dialog; a native dialog of the desktop would have no such
    // child, and the check below would fail.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, QStringLiteral("run1"));  // typed without a suffix
    // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the cast
    // still reaches the file dialog's own version.
    static_cast<QDialog&>(dialog).accept();          // as the Save button does
  });
  const auto result = dialogs.SaveFile(request);
  ASSERT_TRUE(result.has_value());
  // Qt runs the blanks of a filter's text together when it shows it.
  EXPECT_EQ(offered, (QStringList{"Experiment data (*.gvt)", "Text file data (*.txt)"}));
  EXPECT_EQ(preselected, QStringLiteral("Text file data (*.txt)"));
  EXPECT_EQ(shownDirectory, QDir(folder.path()).absolutePath());
  EXPECT_EQ(result->title, "run1.gvt");
  EXPECT_EQ(result->path, QDir(folder.path()).absoluteFilePath("run1.gvt").toStdString());
  EXPECT_EQ(result->filterIndex, 1);
  EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath()) << "the file's folder becomes current";
}

TEST_F(QtCommonDialogsTest, OpenDialogCancelledChangesNothing) {
  TFileDialogRequest request;
  // The text names no pattern here, so the dialog adds it, with the semicolon turned into the
  // blank Qt expects: "Experiment data (*.gvt *.GVT)". In the save test the text already has its
  // pattern, and none is added.
  request.filters = {{"Experiment data", "*.gvt;*.GVT"}};
  request.initialDirectory = "/no/such/folder";
  QStringList offered;
  QString shownDirectory;
  WhenModalShown([&](QWidget& widget) {
    auto& dialog = *qobject_cast<QFileDialog*>(&widget);
    offered = dialog.nameFilters();
    shownDirectory = dialog.directory().absolutePath();
    dialog.reject();
  });
  EXPECT_FALSE(dialogs.OpenFile(request).has_value());
  EXPECT_EQ(offered, QStringList{"Experiment data (*.gvt *.GVT)"});
  EXPECT_EQ(shownDirectory, start) << "a folder that is not there gives the current one";
  EXPECT_EQ(QDir::currentPath(), start);
}

// The file dialog is shown again for later uses: each starts from its own
// request (title, types, folder, name field, question, the type following
// the extension), never from what the use before it left behind.
TEST_F(QtCommonDialogsTest, AFileDialogShownAgainStartsFromItsRequest) {
  // Two folders, so that a directory left over from the first use would show in the second.
  QTemporaryDir first, second;
  ASSERT_TRUE(first.isValid() && second.isValid());
  int questions = 0;
  TFileDialogRequest saveAs;
  saveAs.title = "Save As";
  saveAs.filters = {{"Experiment data (*.gvt)", "*.gvt"}, {"Text file data (*.txt)", "*.txt"}};
  saveAs.filterIndex = 2;
  saveAs.initialDirectory = first.path().toStdString();
  saveAs.initialFile = "old.gvt";
  // The suffix follows the chosen type: with type 2 selected, "typed" becomes "typed.txt", though
  // no default extension is set and the initial file ends in .gvt.
  saveAs.extensionFromType = true;
  // Counts its calls. It is asked once for the first save, and the count must still be 1 after the
  // export, whose request brings no question.
  saveAs.replaceQuestion = [&questions](const std::string&) {
    ++questions;
    return std::string();
  };
  // Turns null if the popup is deleted, so the test can look at it after the dialog has closed
  // without a dangling pointer.
  QPointer<QWidget> completions;
  WhenModalShown([&completions](QWidget& widget) {
    auto& dialog = *qobject_cast<QFileDialog*>(&widget);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("typed"));
    // The completion list is open, as while the user types.
    ASSERT_NE(name->completer(), nullptr);
    completions = name->completer()->popup();
    completions->show();
    static_cast<QDialog&>(dialog).accept();
  });
  const auto saved = dialogs.SaveFile(saveAs);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->title, "typed.txt");
  EXPECT_EQ(questions, 1);
  ASSERT_FALSE(completions.isNull());
  EXPECT_FALSE(completions->isVisible()) << "the completion list stayed on the screen";

  // Sets no initial file, no question and no type-driven suffix, so a trace of any of these in the
  // second use could only come from the first.
  TFileDialogRequest exportAs;
  exportAs.title = "Export";
  exportAs.filters = {{"Comma separated (*.csv)", "*.csv"}};
  exportAs.initialDirectory = second.path().toStdString();
  exportAs.defaultExtension = "csv";
  QString title, shownName, shownDirectory;
  QStringList offered;
  WhenModalShown([&](QWidget& widget) {
    auto& dialog = *qobject_cast<QFileDialog*>(&widget);
    title = dialog.windowTitle();
    offered = dialog.nameFilters();
    shownDirectory = dialog.directory().absolutePath();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    shownName = name->text();
    name->setText(QStringLiteral("table"));
    static_cast<QDialog&>(dialog).accept();
  });
  const auto exported = dialogs.SaveFile(exportAs);
  ASSERT_TRUE(exported.has_value());
  EXPECT_EQ(title, QStringLiteral("Export"));
  EXPECT_EQ(offered, QStringList{"Comma separated (*.csv)"});
  EXPECT_EQ(shownDirectory, QDir(second.path()).absolutePath());
  EXPECT_EQ(shownName, QString()) << "the name typed in the last use is still there";
  // Here the suffix comes from the default extension: "table" becomes "table.csv".
  EXPECT_EQ(exported->path, QDir(second.path()).absoluteFilePath("table.csv").toStdString());
  EXPECT_EQ(exported->filterIndex, 1);
  EXPECT_EQ(questions, 1) << "the last use's question was asked again";

  // Open after the saves: its own mode, an existing file only.
  TFileDialogRequest open;
  open.title = "Open";
  open.filters = {{"Experiment data (*.gvt)", "*.gvt"}};
  open.initialDirectory = second.path().toStdString();
  // Both start at values the test does not expect, so the checks pass only if the handler ran and
  // read the dialog.
  QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
  QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
  WhenModalShown([&](QWidget& widget) {
    auto& dialog = *qobject_cast<QFileDialog*>(&widget);
    mode = dialog.acceptMode();
    fileMode = dialog.fileMode();
    dialog.reject();
  });
  EXPECT_FALSE(dialogs.OpenFile(open).has_value());
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
}

TEST_F(QtCommonDialogsTest, ColourChooserKeepsTheRequestsCustomColours) {
  TColourRequest request;
  request.initial = TColour::Rgb(10, 20, 30);
  // The custom colours travel both ways: they are put into the dialog before it shows, and its
  // slots are written back into the request afterwards.
  request.custom.fill(colours::kWhite);
  request.custom[15] = TColour::Rgb(1, 2, 3);
  QColor shown, custom15;
  WhenModalShown([&](QWidget& widget) {
    auto& dialog = *qobject_cast<QColorDialog*>(&widget);
    shown = dialog.currentColor();
    custom15 = QColorDialog::customColor(15);
    // Custom colours are static in QColorDialog, shared by all its instances. A change to slot 3
    // must come back in the request, while slots 0 and 15 keep what they held.
    QColorDialog::setCustomColor(3, QColor(0, 0, 255));  // as the user adds one
    dialog.setCurrentColor(QColor(200, 100, 50));
    dialog.accept();
  });
  const auto chosen = dialogs.ChooseColour(request);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, TColour::Rgb(200, 100, 50));
  EXPECT_EQ(shown, QColor(10, 20, 30));
  EXPECT_EQ(custom15, QColor(1, 2, 3));
  EXPECT_EQ(request.custom[3], TColour::Rgb(0, 0, 255));
  EXPECT_EQ(request.custom[15], TColour::Rgb(1, 2, 3));
  EXPECT_EQ(request.custom[0], colours::kWhite);
}

TEST_F(QtCommonDialogsTest, FontChooserSpeaksLogfontHeights) {
  TFontChoice initial;
  initial.height = -16;  // 12 points on the 96-pixel screen
  initial.faceName = "DejaVu Sans";
  initial.colour = TColour::Rgb(0, 0, 128);
  double shownPoints = 0;
  WhenModalShown([&](QWidget& widget) {
    auto& dialog = *qobject_cast<QFontDialog*>(&widget);
    shownPoints = dialog.currentFont().pointSizeF();
    QFont font(QStringLiteral("DejaVu Sans"));
    // Points become pixels by 96/72: 9 points are 12 pixels, returned as -12, since a negative
    // LOGFONT height means the character height. The other way, -16 shows as 16 * 72/96 = 12
    // points.
    font.setPointSize(9);
    // Bold comes back as the LOGFONT weight 700.
    font.setBold(true);
    font.setItalic(true);
    dialog.setCurrentFont(font);
    dialog.accept();
  });
  const auto chosen = dialogs.ChooseFont(initial);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_DOUBLE_EQ(shownPoints, 12.0);
  EXPECT_EQ(chosen->height, -12);
  EXPECT_EQ(chosen->weight, 700);
  EXPECT_TRUE(chosen->italic);
  EXPECT_EQ(chosen->faceName, "DejaVu Sans");
  EXPECT_EQ(chosen->colour, initial.colour) << "kept when the user chose no other colour";
}

// The stored print font's face is not installed here: the chooser shows
// another one, and OK without a change must not bring that one back.
TEST_F(QtCommonDialogsTest, FontChooserConfirmedUnchangedKeepsTheStoredFont) {
  TFontChoice initial;
  // A positive height, which a trip through the dialog's font would lose: the conversion gives
  // negative heights, as the test above shows. Comparing the whole choice thus proves that the
  // stored font itself is returned.
  initial.height = 12;
  initial.faceName = "Times New Roman";
  initial.colour = TColour::Rgb(0, 0, 128);
  WhenModalShown([](QWidget& widget) { qobject_cast<QFontDialog*>(&widget)->accept(); });
  const auto chosen = dialogs.ChooseFont(initial);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, initial);
}

}  // namespace
}  // namespace galvo
